/*
 * Checks the byte layout and round trip of BinaryArchive for integers, reals, bools, two text
 * forms, currency and tagged object references, and the errors that damaged or misused archives
 * raise. Each test builds bytes with store, which runs a writer on a stream archive and flushes
 * it. It then reads them back through load, which hands the bytes to a loading archive. causeOf
 * turns a thrown ArchiveError into its cause, and into None when nothing was thrown, so a read
 * that should fail but does not shows up as a mismatch.
 */
#include <platform/BinaryArchive.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using platform::ArchiveError;
using platform::BinaryArchive;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes store(const std::function<void(BinaryArchive&)>& writer)
{
    std::ostringstream out;
    {
        auto ar = BinaryArchive::storing(out, "test.bin");
        writer(ar);
        // Writes may be held in the archive until flush; without it out could lack the tail, and a
        // stream failure surfaces only here.
        ar.flush();
    }
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

BinaryArchive load(Bytes bytes)
{
    return BinaryArchive::loading(std::move(bytes), "test.bin");
}

Bytes textHeader(std::initializer_list<std::uint8_t> length)
{
    Bytes b { 0xFF, 0xFE, 0xFF };
    for (std::uint8_t x : length)
        b.push_back(x);
    return b;
}

ArchiveError::Cause causeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ArchiveError& e) {
        return e.cause();
    }
    return ArchiveError::None;
}

} // namespace

TEST(BinaryArchive, IntegersOfEveryWidthAreLittleEndian)
{
    const Bytes bytes = store([](BinaryArchive& ar) {
        ar.write<std::int8_t>(-2);
        ar.write<std::uint8_t>(0xAB);
        ar.write<std::int16_t>(-2);
        ar.write<std::uint16_t>(0x1234);
        ar.write<std::int32_t>(-2);
        ar.write<std::uint32_t>(0x12345678u);
        ar.write<std::int64_t>(-2);
        ar.write<std::uint64_t>(0x0102030405060708ull);
    });
    // -2 at each signed width is a low 0xFE followed by 0xFF bytes, and 0x1234 stores as 34 12:
    // lowest byte first at every width.
    const Bytes expected { 0xFE, 0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01 };
    EXPECT_EQ(bytes, expected);

    auto ar = load(bytes);
    EXPECT_EQ(ar.read<std::int8_t>(), -2);
    EXPECT_EQ(ar.read<std::uint8_t>(), 0xAB);
    EXPECT_EQ(ar.read<std::int16_t>(), -2);
    EXPECT_EQ(ar.read<std::uint16_t>(), 0x1234);
    EXPECT_EQ(ar.read<std::int32_t>(), -2);
    EXPECT_EQ(ar.read<std::uint32_t>(), 0x12345678u);
    EXPECT_EQ(ar.read<std::int64_t>(), -2);
    EXPECT_EQ(ar.read<std::uint64_t>(), 0x0102030405060708ull);
    // Nothing left over shows the reads consumed exactly the 30 bytes written.
    EXPECT_EQ(ar.bytesLeft(), 0u);
}

TEST(BinaryArchive, RealsRoundTripBitExact)
{
    const Bytes bytes = store([](BinaryArchive& ar) {
        ar.writeDouble(1.5);
        ar.writeFloat(-0.25f);
    });
    // 1.5 is 0x3FF8000000000000 as a double and -0.25f is 0xBE800000 as a float, each written low
    // byte first.
    EXPECT_EQ(bytes, (Bytes { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x00, 0x00, 0x80, 0xBE }));
    auto ar = load(bytes);
    EXPECT_EQ(ar.readDouble(), 1.5);
    EXPECT_EQ(ar.readFloat(), -0.25f);
}

TEST(BinaryArchive, BoolIsOneByteAndAnyNonZeroReadsTrue)
{
    EXPECT_EQ(store([](BinaryArchive& ar) {
        ar.writeBool(true);
        ar.writeBool(false);
    }),
        (Bytes { 1, 0 }));
    // Any non-zero byte, here 2 and 0xFF, reads as true.
    auto ar = load({ 2, 0, 0xFF });
    EXPECT_TRUE(ar.readBool());
    EXPECT_FALSE(ar.readBool());
    EXPECT_TRUE(ar.readBool());
}

TEST(BinaryArchive, TextLengthForms)
{
    struct Case
    {
        std::size_t length;
        Bytes header;
    };
    // Text starts with the bytes FF FE FF and then the character count. The count is one byte
    // below 255. Otherwise it is 0xFF and a 16-bit count up to 0xFFFD, or else 0xFF, 0xFFFF and a
    // 32-bit count, so 0xFFFE already takes the longest form.
    const Case cases[] = {
        { 0, textHeader({ 0 }) },
        { 254, textHeader({ 0xFE }) },
        { 255, textHeader({ 0xFF, 0xFF, 0x00 }) },
        { 0xFFFD, textHeader({ 0xFF, 0xFD, 0xFF }) },
        { 0xFFFE, textHeader({ 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::u16string text(c.length, u'x');
        // A first character of U+20AC shows each character as two bytes, low byte first (AC 20).
        if (!text.empty())
            text[0] = u'\u20AC';
        const Bytes bytes = store([&](BinaryArchive& ar) { ar.writeText(text); });
        ASSERT_EQ(bytes.size(), c.header.size() + 2 * c.length);
        EXPECT_TRUE(std::equal(c.header.begin(), c.header.end(), bytes.begin()));
        if (c.length) {
            EXPECT_EQ(bytes[c.header.size()], 0xAC);
            EXPECT_EQ(bytes[c.header.size() + 1], 0x20);
        }
        auto ar = load(bytes);
        EXPECT_EQ(ar.readText(), text);
        EXPECT_EQ(ar.bytesLeft(), 0u);
    }
}

TEST(BinaryArchive, ReadsOldSingleByteText)
{
    struct Case
    {
        Bytes bytes;
        std::u16string text;
    };
    // The old form has no leading FF FE FF: one count byte, then one byte per character, and 0x80
    // and 0x9F are not simply widened but read as the characters listed.
    const Case cases[] = {
        { { 3, 'a', 'b', 0x80 }, u"ab\u20AC" },
        { { 0 }, u"" },
        { { 2, 0xE9, 0x9F }, u"\u00E9\u0178" },
        // 0xFF, 0xFFFF and a 32-bit length
        { { 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 'b', 'c' }, u"abc" },
    };
    for (const Case& c : cases) {
        auto ar = load(c.bytes);
        EXPECT_EQ(ar.readText(), c.text);
    }
    // 300 single-byte characters: 0xFF and a 16-bit length, no marker.
    Bytes longForm { 0xFF, 0x2C, 0x01 };
    // 0x2C, 0x01 is 300, low byte first.
    longForm.insert(longForm.end(), 300, 'q');
    auto ar = load(longForm);
    EXPECT_EQ(ar.readText(), std::u16string(300, u'q'));
}

TEST(BinaryArchive, CurrencyIsStatusThenHighThenLow)
{
    const platform::Currency value(-12345678901234LL);
    const Bytes bytes = store([&](BinaryArchive& ar) { ar.writeCurrency(value); });
    // Four zero status bytes come first, then the high and then the low 32-bit half of the count,
    // each little-endian, hence this shift order.
    const auto u = static_cast<std::uint64_t>(value.count());
    Bytes expected { 0, 0, 0, 0 };
    for (int shift : { 32, 40, 48, 56, 0, 8, 16, 24 })
        expected.push_back(static_cast<std::uint8_t>(u >> shift));
    EXPECT_EQ(bytes, expected);
    auto ar = load(bytes);
    EXPECT_EQ(ar.readCurrency(), value);
}

TEST(BinaryArchive, DamagedInputRaisesEndOfFileWithoutAllocating)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::function<void(BinaryArchive&)> read;
    };
    // Each row stops short of what its header promises: a 4-byte int from 3 bytes, a bool from
    // none, 3 characters with one present, a 0x7FFFFFFF-character count with none, 5 old-form
    // characters with one, and a 0xFFFF-byte class name with none. The last row asks for 2^62
    // items of 8 bytes, a product that overflows 64 bits, and still expects EndOfFile.
    const Case cases[] = {
        { "short int", { 1, 2, 3 }, [](BinaryArchive& ar) { ar.read<std::uint32_t>(); } },
        { "empty bool", {}, [](BinaryArchive& ar) { ar.readBool(); } },
        { "text cut", { 0xFF, 0xFE, 0xFF, 3, 'a', 0 }, [](BinaryArchive& ar) { ar.readText(); } },
        { "huge text count", { 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F },
            [](BinaryArchive& ar) { ar.readText(); } },
        { "old text cut", { 5, 'a' }, [](BinaryArchive& ar) { ar.readText(); } },
        { "class name cut", { 0xFF, 0xFF, 1, 0, 0xFF, 0xFF }, [](BinaryArchive& ar) { ar.readObjectRef(); } },
        { "requireBytes overflow", { 1, 2 }, [](BinaryArchive& ar) { ar.requireBytes(1ull << 62, 8); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ar = load(c.bytes);
        EXPECT_EQ(causeOf([&] { c.read(ar); }), ArchiveError::EndOfFile);
    }
}

TEST(BinaryArchive, ModeMismatchAndErrorCarriesFileName)
{
    auto loading = load({ 1 });
    // A loading archive refuses writes and a storing one refuses reads, each with its own cause.
    EXPECT_EQ(causeOf([&] { loading.write<std::int32_t>(1); }), ArchiveError::ReadOnly);
    EXPECT_EQ(causeOf([&] { loading.writeText(u"x"); }), ArchiveError::ReadOnly);
    std::ostringstream out;
    auto storing = BinaryArchive::storing(out, "a/b.kwxe");
    EXPECT_EQ(causeOf([&] { storing.readBool(); }), ArchiveError::WriteOnly);
    try {
        storing.readText();
        FAIL();
    } catch (const ArchiveError& e) {
        // The error carries the file name exactly as it was given when the archive was made.
        EXPECT_EQ(e.fileName(), "a/b.kwxe");
    }
}

TEST(BinaryArchive, ObjectSchemaStartsAllOnes)
{
    auto ar = load({});
    // Before any object is read the schema reads as all ones.
    EXPECT_EQ(ar.objectSchema(), 0xFFFFFFFFu);
}

TEST(BinaryArchive, ObjectTagsShareOneNumbering)
{
    int a = 0, b = 0, c = 0;
    const Bytes bytes = store([&](BinaryArchive& ar) {
        // Null, classes and objects share one count: 0 is null, a new class takes the next number
        // and its first object the one after; writeObjectRef returns true only for an object not
        // written before.
        EXPECT_FALSE(ar.writeObjectRef(nullptr, "CScheme", 1)); // 0
        EXPECT_TRUE(ar.writeObjectRef(&a, "CScheme", 3)); // class 1, object 2
        EXPECT_TRUE(ar.writeObjectRef(&b, "CScheme", 3)); // object 3 of class 1
        EXPECT_FALSE(ar.writeObjectRef(&a, "CScheme", 3)); // object 2 again
        EXPECT_TRUE(ar.writeObjectRef(&c, "COther", 1)); // class 4, object 5
        EXPECT_FALSE(ar.writeObjectRef(&c, "COther", 1));
    });
    // A new class is FF FF, a 16-bit schema, a 16-bit name length and the name. A further object
    // of a known class is its class number with the top bit set (01 80). A repeat is the plain
    // object number (02 00, 05 00).
    const Bytes expected { 0, 0, 0xFF, 0xFF, 3, 0, 7, 0, 'C', 'S', 'c', 'h', 'e', 'm', 'e', 0x01, 0x80, 0x02,
        0x00, 0xFF, 0xFF, 1, 0, 6, 0, 'C', 'O', 't', 'h', 'e', 'r', 0x05, 0x00 };
    EXPECT_EQ(bytes, expected);

    auto ar = load(bytes);
    using Ref = BinaryArchive::ObjectRef;
    EXPECT_EQ(ar.readObjectRef().kind, Ref::Null);
    auto first = ar.readObjectRef();
    ASSERT_EQ(first.kind, Ref::New);
    EXPECT_EQ(first.className, "CScheme");
    EXPECT_EQ(first.schema, 3);
    auto objA = std::make_shared<int>(7);
    // Each New reference is registered with the object built for it, so that a later Existing
    // reference returns that very pointer.
    ar.registerLoadedObject(first.index, objA);
    auto second = ar.readObjectRef();
    ASSERT_EQ(second.kind, Ref::New);
    EXPECT_EQ(second.schema, 3);
    ar.registerLoadedObject(second.index, std::make_shared<int>(8));
    auto again = ar.readObjectRef();
    ASSERT_EQ(again.kind, Ref::Existing);
    EXPECT_EQ(again.object, objA);
    auto other = ar.readObjectRef();
    ASSERT_EQ(other.kind, Ref::New);
    EXPECT_EQ(other.className, "COther");
    ar.registerLoadedObject(other.index, std::make_shared<int>(9));
    EXPECT_EQ(ar.readObjectRef().kind, Ref::Existing);
}

TEST(BinaryArchive, BadObjectReferencesAreRefused)
{
    struct Case
    {
        Bytes bytes;
        ArchiveError::Cause cause;
    };
    // Numbers that point at nothing read yet, or at a class where an object is meant, give
    // BadIndex; FF 7F starts a long tag whose 32-bit number 9 was never read.
    const Case cases[] = {
        { { 0x01, 0x00 }, ArchiveError::BadIndex }, // object 1 never read
        { { 0x05, 0x80 }, ArchiveError::BadIndex }, // class 5 never read
        { { 0xFF, 0x7F, 9, 0, 0, 0 }, ArchiveError::BadIndex },
        { { 0xFF, 0xFF, 1, 0, 1, 0, 'C', 0x01, 0x00 }, ArchiveError::BadIndex }, // a class is no object
    };
    for (const Case& c : cases) {
        auto ar = load(c.bytes);
        EXPECT_EQ(causeOf([&] {
            // Reads on until a reference throws, so earlier New references in a row are read but
            // never registered.
            for (;;) {
                auto ref = ar.readObjectRef();
                if (ref.kind == BinaryArchive::ObjectRef::New)
                    continue; // left unregistered: a reference back to it is refused too
            }
        }),
            c.cause);
    }
}

TEST(BinaryArchive, BigObjectNumbersUseTheLongTag)
{
    // After class 1, 0x7FFF objects end at number 0x8000, which would set the top bit that marks a
    // class; the repeat is therefore written as FF 7F and the 32-bit number.
    std::vector<int> objects(0x7FFF);
    const Bytes bytes = store([&](BinaryArchive& ar) {
        for (int& o : objects)
            ar.writeObjectRef(&o, "C", 1); // class 1, objects 2..0x8000
        ar.writeObjectRef(&objects.back(), "C", 1);
    });
    const Bytes tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (Bytes { 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00 }));

    auto ar = load(bytes);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto ref = ar.readObjectRef();
        ASSERT_EQ(ref.kind, BinaryArchive::ObjectRef::New);
        ar.registerLoadedObject(ref.index, std::make_shared<std::size_t>(i));
    }
    auto last = ar.readObjectRef();
    ASSERT_EQ(last.kind, BinaryArchive::ObjectRef::Existing);
    // The long tag resolves to the object registered last, the one holding 0x7FFE.
    EXPECT_EQ(*std::static_pointer_cast<std::size_t>(last.object), objects.size() - 1);
}

TEST(BinaryArchive, StreamsInAndReportsWriteFailure)
{
    // Loading from a stream reads the same little-endian form as loading from bytes.
    std::istringstream in(std::string("\x05\x00\x00\x00", 4));
    auto ar = BinaryArchive::loading(in, "in.bin");
    EXPECT_EQ(ar.read<std::int32_t>(), 5);

    std::ostringstream out;
    out.setstate(std::ios::badbit);
    auto storing = BinaryArchive::storing(out, "full.bin");
    // The write itself does not throw on the failed stream; the failure is reported only by flush,
    // as Generic.
    storing.write<std::int32_t>(1);
    EXPECT_EQ(causeOf([&] { storing.flush(); }), ArchiveError::Generic);
}

// A store kept in memory holds the very bytes a stream gets, past the size
// at which a stream's store hands them on; taking them leaves the archive
// empty, and a loading archive has nothing to take.
TEST(BinaryArchive, StoringInMemoryGivesTheStreamsBytes)
{
    const auto writer = [](BinaryArchive& ar) {
        for (std::int32_t i = 0; i < 3000; ++i) {
            ar.write<std::int32_t>(i * 7919);
            ar.writeText(i % 3 == 0 ? u"Maple \u00e9" : u"Oak");
        }
    };
    auto memory = BinaryArchive::storingInMemory();
    writer(memory);
    Bytes taken = memory.takeStored();
    // 3000 rounds give well over 4096 bytes, and they still match the stream's bytes exactly.
    EXPECT_GT(taken.size(), 4096u);
    EXPECT_EQ(taken, store(writer));
    EXPECT_TRUE(memory.takeStored().empty());

    // A buffer given back is written anew from its start, in the room it had.
    const std::uint8_t* room = taken.data();
    auto again = BinaryArchive::storingInMemory(std::move(taken));
    writer(again);
    const Bytes retaken = again.takeStored();
    EXPECT_EQ(retaken, store(writer));
    // Same writer, same size: the bytes come back at the address the moved-in buffer had, so no
    // new block was allocated.
    EXPECT_EQ(retaken.data(), room);

    auto loading = load({ 1, 2 });
    // takeStored on a loading archive throws ReadOnly, as writes do.
    EXPECT_EQ(causeOf([&] { loading.takeStored(); }), ArchiveError::ReadOnly);
}
