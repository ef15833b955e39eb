/*
 * Tests of saving and opening project files through documents wired to the fixture's shell, which
 * records the messages, prompts and events the document produces. Good projects are saved,
 * reopened in a fresh document and compared row by row; pinned sheets and settings must come back,
 * while the other layouts are computed again. Refused files are built by changing bytes of a saved
 * project or from seeded noise, and they must leave the document untitled and empty with one
 * message. Files that cannot be read at all must keep the open project and its unsaved edit.
 * Running out of memory or file size is forced in forked children under resource limits, which
 * report back through their exit status.
 */
#include "ProjectDocumentFixture.h"

#include "document/ProjectFile.h"
#include "document/ProjectFileBytes.h"
#include "foundation/RealArchive.h"
#include "model/CMilledPart.h"
#include "optimization/PinnedUsage.h"

#include <QDir>
#include <QFileInfo>

#include <platform/BinaryArchive.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The parts as a user sees them in the list.
std::vector<std::string> DescribeParts(const CKWLDoc& doc)
{
    // Each row joins number, description, width x length, copies and material name, so two
    // documents compare equal only if their parts match in order and in all five values.
    std::vector<std::string> rows;
    for (const CMilledPart* part : doc.GetPartList())
        rows.push_back(QStringLiteral("%1 %2 %3x%4 x%5 %6")
                           .arg(part->GetID().GetNumber())
                           .arg(part->GetDescription())
                           .arg(part->GetWidth().GetInches())
                           .arg(part->GetLength().GetInches())
                           .arg(part->GetCopies())
                           .arg(part->GetMaterialName())
                           .toStdString());
    return rows;
}

class ProjectFileTest : public ProjectDocumentTest
{
protected:
    // Two materials, parts in both, optimized, one Oak sheet pinned.
    void BuildPinnedProject()
    {
        Append(m_oak, 24, 48, 4, QStringLiteral("Door"));
        Append(m_ash, 10, 20, 2, QStringLiteral("Shelf"));
        Append(m_oak, 12, 30, 1, QStringLiteral("Rail"));
        ProjectSettings settings = m_doc->GetProjectSettings();
        settings.SetProjectName(QStringLiteral("Bench"));
        settings.SetNotes(QStringLiteral("Oil finish"));
        m_doc->SetProjectSettings(settings);
        RunJobs(*m_doc);
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        // Only the first Oak stack is pinned. Its sheet count and size row are kept to check what
        // the reopened file restores.
        for (const StackPtr& stack : stacks)
            if (stack->GetStockSpec().GetMaterialName() == QStringLiteral("Oak")) {
                m_doc->GetBOMOptMgr()->PinDiagram(stack);
                m_pinnedSheets = stack->GetCount();
                m_pinnedRow = stack->GetStockSpec().size.get();
                break;
            }
        // Stops the test if no Oak stack was found, since nothing would then be pinned.
        ASSERT_TRUE(m_pinnedRow);
    }

    // Opens the file in a second document, as a new start of the program would.
    std::unique_ptr<CKWLDoc> Reopen(const QString& path)
    {
        // The fresh document shares the fixture's shell, so the messages from its open go to the
        // same records.
        auto doc = std::make_unique<CKWLDoc>();
        doc->SetShell(&m_shell);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }

    std::uint32_t m_pinnedSheets = 0;
    const IOptimizableSize* m_pinnedRow = nullptr;
};

TEST_F(ProjectFileTest, AnUnlockedProjectWithAPinnedSheetRoundTrips)
{
    BuildPinnedProject();
    const QString path = PathOf(QStringLiteral("Bench.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    // Saving clears the modified flag and titles the document with the file's name.
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->Title(), QStringLiteral("Bench.kwxe"));
    const auto before = DescribeParts(*m_doc);

    const auto reopened = Reopen(path);
    EXPECT_EQ(DescribeParts(*reopened), before);
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_FALSE(reopened->IsProjectLocked());
    EXPECT_EQ(reopened->GetProjectSettings(), m_doc->GetProjectSettings());
    // The parts use the library's own materials again.
    EXPECT_EQ(reopened->GetPartList()[0]->GetMaterial(), m_oak);
    EXPECT_EQ(reopened->GetPartList()[1]->GetMaterial(), m_ash);

    StackList pinned;
    reopened->GetBOMOptMgr()->GetAllPinnedStacks(pinned);
    ASSERT_EQ(pinned.size(), 1U);
    EXPECT_TRUE(pinned.front()->IsPinned());
    EXPECT_EQ(pinned.front()->GetCount(), m_pinnedSheets);
    // The pinned usage counts the reloaded sheets against their size row before any run.
    EXPECT_EQ(reopened->GetPinnedUsage().GetPinnedCount(pinned.front()->GetStockSpec().size.get()), m_pinnedSheets);
    // The other results are computed again on demand.
    EXPECT_FALSE(reopened->IsFullyOptimized());
    RunJobs(*reopened);
    EXPECT_TRUE(reopened->IsFullyOptimized());
    EXPECT_EQ(reopened->GetPinnedUsage().GetPinnedCount(pinned.front()->GetStockSpec().size.get()), m_pinnedSheets);
}

TEST_F(ProjectFileTest, TheFileStartsWithItsHeaderAndNamesTheDefaultMaterialInEnglish)
{
    // A null material gives the part the default material, which must still be the default after
    // reopening.
    Append(nullptr, 10, 20, 1, QStringLiteral("Loose"));
    const QString path = PathOf(QStringLiteral("Loose.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    const QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 8);
    // The file's first eight bytes must equal this fixed header.
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0f00008008000000"));
    EXPECT_EQ(GetDefaultMaterial()->GetName(), UiText(kStrNotSpecified));
    const auto reopened = Reopen(path);
    ASSERT_EQ(reopened->GetPartList().size(), 1U);
    EXPECT_TRUE(reopened->GetPartList()[0]->GetMaterial()->IsDefaultMaterial());
}

class RefusedFileTest : public ProjectFileTest
{
protected:
    // The open fails with the message; the document is untitled, empty and
    // unmodified, and the refused file was not touched.
    void ExpectRefused(const QByteArray& bytes, const QString& message)
    {
        const QString path = PathOf(QStringLiteral("Refused.kwxe"));
        WriteAll(path, bytes);
        // A part added before the open lets the checks below show that a refused open clears the
        // earlier work.
        Append(m_oak, 10, 20, 1, QStringLiteral("Earlier work"));
        m_shown.clear();
        m_shell.hasMainFrame = false;
        EXPECT_FALSE(m_doc->OnOpenDocument(path));
        // Exactly one message is shown for each refused open.
        ASSERT_EQ(m_shown.size(), 1);
        EXPECT_EQ(m_shown.front(), message);
        EXPECT_TRUE(m_doc->GetPartList().empty());
        EXPECT_TRUE(m_doc->PathName().isEmpty());
        EXPECT_EQ(m_doc->Title(), UiText(kStrUntitled));
        EXPECT_FALSE(m_doc->IsModified());
        EXPECT_EQ(m_doc->GetProjectSettings(), ProjectSettings());
        // The failed open reads the file but never writes to it.
        EXPECT_EQ(ReadAll(path), bytes);
    }

    QByteArray SavedProject()
    {
        BuildPinnedProject();
        const QString path = PathOf(QStringLiteral("Good.kwxe"));
        EXPECT_TRUE(m_doc->DoSave(path, true));
        return ReadAll(path);
    }
};

TEST_F(RefusedFileTest, ANewerFileNamesBothVersions)
{
    QByteArray bytes = SavedProject();
    // The body schema follows the header words and the six preamble words.
    ASSERT_EQ(bytes.mid(56, 4), QByteArray::fromHex("0b000000"));
    // Setting the schema word's first byte to 12 makes it name a newer schema. The version text
    // after it is still the program's own, so both arguments of the expected message are the
    // program's version text.
    bytes[56] = 12;
    ExpectRefused(bytes, UiText(kStrNewerFileVersion).arg(ProgramVersionText(), ProgramVersionText()));
}

// A saved project's header and preamble, then body schema 12 and the two
// texts, as a newer program would begin its file.
QByteArray NewerFileWithVersionText(const QByteArray& savedProject, const QString& versionText)
{
    std::ostringstream out;
    {
        // The archive writes into a memory stream. The inner scope ends the archive before the
        // buffer is read.
        auto archive = platform::BinaryArchive::storing(out, "Newer.kwxe");
        RealArchive ar(archive);
        // The body of a newer file: schema 12, a title text, the version text under test, then a
        // flag.
        ar << std::int32_t(12) << QStringLiteral("Kerfwell Plus Solo project") << versionText << true;
        archive.flush();
    }
    const std::string body = out.str();
    // The first 56 bytes are the saved header and preamble. Sixty-four zero bytes follow the
    // written values, so the file does not end right after them.
    return savedProject.left(56) + QByteArray(body.data(), static_cast<qsizetype>(body.size()))
        + QByteArray(64, '\0');
}

TEST_F(RefusedFileTest, ANewerFileIsTakenForOneOnlyWithAReadableVersionText)
{
    const QByteArray good = SavedProject();
    const struct
    {
        const char* name;
        QString versionText;
        bool newer;
    } cases[] = {
        { "a plain version", QStringLiteral("12.4"), true },
        { "a version with a suffix", QStringLiteral("3.1.2-rc1"), true },
        { "a version with a word", QStringLiteral("2.0 beta (2)"), true },
        { "letters of other languages", QStringLiteral("2.0 \u03b2 (\u7248)"), false },
        { "Latin-1 letters after a digit", QStringLiteral("0\u00ff\u00ff\u00ff"), false },
        { "a word then Latin-1 letters", QStringLiteral("version 0\u00ff\u00ff\u00ff"), false },
        { "an ideograph after the dot", QStringLiteral("1.\u5b30"), false },
        { "Mongolian digits", QStringLiteral("\u1818\u1818\u1818"), false },
        { "Arabic-Indic digits", QStringLiteral("\u0661.\u0662"), false },
        { "full-width digits", QStringLiteral("\uff11.\uff10"), false },
        { "no digits", QStringLiteral("version \u00ab"), false },
        { "printable noise ending in a digit", QStringLiteral("S\u00b4\u00a3\u00c8JSM\u0152\u00d0\u00bd0"),
            false },
        { "digits then noise", QStringLiteral("7\u00a3\u00c8JSM\u0152\u00d0"), false },
        { "a trailing line break", QStringLiteral("12.4\n"), false },
        { "a suffix far too long", QStringLiteral("1.0 ") + QString(40, QLatin1Char('x')), false },
        { "no version text", QString(), false },
        { "a control character", QStringLiteral("12.4\x01"), false },
        { "a line break", QStringLiteral("12\n4"), false },
        { "a lone surrogate half", QString(QChar(0xD800)) + QStringLiteral("1"), false },
        { "an unassigned character", QString(QChar(0x0378)), false },
        { "a private-use character", QString(QChar(0xE000)), false },
    };
    // Only readable texts are named in the newer-version message: digits with dots, a short suffix
    // or a word. Each other row gives the plain read error, including other scripts' digits or
    // letters, control characters, line breaks, surrogate halves, unassigned or private-use
    // characters, and empty or overlong text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(NewerFileWithVersionText(good, c.versionText),
            c.newer ? UiText(kStrNewerFileVersion).arg(c.versionText, ProgramVersionText())
                    : UiText(kStrDocumentReadError));
    }
}

TEST_F(RefusedFileTest, ASecondHeaderWordOtherThanEightIsDamage)
{
    const QByteArray good = SavedProject();
    // Each word replaces bytes 4 to 7 of the good file, from all zeros and all ones to words close
    // to the saved value.
    for (const char* word : { "00000000", "07000000", "09000000", "08000080", "ffffffff" }) {
        SCOPED_TRACE(word);
        QByteArray damaged = good;
        damaged.replace(4, 4, QByteArray::fromHex(word));
        ExpectRefused(damaged, UiText(kStrDocumentReadError));
    }
}

// Random files, some with the start of a real project before the noise:
// each is refused as damaged; noise after a newer body schema is never taken
// for a version.
TEST_F(RefusedFileTest, RandomFilesAreNeverTakenForNewerOnesWithUnreadableVersions)
{
    const QByteArray good = SavedProject();
    const QString path = PathOf(QStringLiteral("Random.kwxe"));
    // A fixed seed gives the same 400 files on every run, so a failure can be replayed from its
    // index.
    std::mt19937 random(57);
    int newer = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        QByteArray bytes(4096, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xFF);
        // A quarter keep the real header, a half the header, preamble and
        // a newer body schema; the texts after it are noise.
        if (i % 4 == 1)
            bytes.replace(0, 8, good.left(8));
        if (i % 4 >= 2) {
            // Sixty bytes reach through the schema word at offset 56. That word is then set to 12,
            // so the reader goes on to the noise as if it were the version text.
            bytes.replace(0, 60, good.left(60));
            bytes[56] = 12;
        }
        WriteAll(path, bytes);
        m_shown.clear();
        m_shell.hasMainFrame = false;
        EXPECT_FALSE(m_doc->OnOpenDocument(path));
        EXPECT_EQ(m_shown.size(), 1);
        // The record of the last document error tells why the open failed, and only newer-file
        // refusals are checked further.
        const DocumentErrorRecord& record = TheDocumentErrorRecord();
        if (record.kind != DocumentErrorKind::NewerFile)
            continue;
        ++newer;
        // Noise may spell a bare number now and then; never anything else.
        const QString& version = record.fileVersionText;
        // A version taken from noise must be non-empty, start with a digit and hold only digits
        // and dots.
        EXPECT_TRUE(!version.isEmpty() && version.front().isDigit()
            && std::all_of(version.begin(), version.end(), [](QChar c) { return c.isDigit() || c == u'.'; }))
            << version.toStdString();
    }
    // Noise may pass as a bare number in only a few of the 400 files.
    EXPECT_LT(newer, 5);
}

TEST_F(RefusedFileTest, AnOldOrDamagedFileIsAReadError)
{
    const QByteArray good = SavedProject();
    QByteArray old = good;
    // Putting this older value in the first header word gives a read error, not a newer-file
    // refusal.
    old.replace(0, 4, QByteArray::fromHex("06000080"));
    ExpectRefused(old, UiText(kStrDocumentReadError));
    // The file is cut at every 64-byte step from zero up to its full size, and each cut file is
    // refused as damaged.
    for (qsizetype size = 0; size < good.size(); size += 64) {
        SCOPED_TRACE(size);
        ExpectRefused(good.left(size), UiText(kStrDocumentReadError));
    }
    ExpectRefused(QByteArray(), UiText(kStrDocumentReadError));
}

class UnreadableFileTest : public ProjectFileTest
{
protected:
    // Leaves a saved, open project with an unsaved edit, so each failed open can be checked
    // against a modified document that has a path.
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        Append(m_oak, 10, 20, 1, QStringLiteral("Earlier work"));
        ASSERT_TRUE(m_doc->DoSave(PathOf(QStringLiteral("Open.kwxe")), true));
        Append(m_ash, 5, 5, 2, QStringLiteral("Unsaved edit"));
        m_shell.hasMainFrame = false;
    }

    // A file of the given size holding only a project's header word: its
    // blocks are never written, so even a huge one takes no room.
    QString SparseProject(const QString& name, qint64 size)
    {
        const QString path = PathOf(name);
        WriteAll(path, QByteArray::fromHex("0f000080"));
        // Growing the four-byte file with truncate leaves the rest as a hole, which reads back as
        // zeros.
        EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
        return path;
    }

    // The open fails with message; the open project, its name and its
    // unsaved edit stay.
    void ExpectKept(const QString& path, const QString& message)
    {
        const auto parts = DescribeParts(*m_doc);
        const QString openPath = m_doc->PathName();
        m_shown.clear();
        m_shell.events.clear();
        EXPECT_FALSE(m_doc->OnOpenDocument(path));
        ASSERT_EQ(m_shown.size(), 1);
        EXPECT_EQ(m_shown.front(), message);
        EXPECT_EQ(DescribeParts(*m_doc), parts);
        EXPECT_EQ(m_doc->PathName(), openPath);
        EXPECT_TRUE(m_doc->IsModified());
        EXPECT_FALSE(m_shell.events.contains(QStringLiteral("reset")));
    }

    static QString FileMessage(int reasonId, const QString& path, const QString& why = QString())
    {
        // Paths appear in native separators. The reason text takes the path and, when one is
        // given, the why as its second argument.
        const QString named = QDir::toNativeSeparators(path);
        return QStringLiteral("The project could not be opened.\n\n")
            + (why.isEmpty() ? UiText(reasonId).arg(named) : UiText(reasonId).arg(named, why));
    }
};

TEST_F(UnreadableFileTest, FilesThatCannotBeReadLeaveTheOpenProject)
{
    const QString pipe = PathOf(QStringLiteral("Pipe.kwxe"));
    // Opening a FIFO with no writer for reading would block, so it must be refused as not a
    // regular file before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString notRegular = UiText(kStrNotARegularFile);
    // The limit is shown in whole mebibytes: shifting by 20 divides the byte count by 1,048,576.
    const QString tooLarge = UiText(kStrFileTooLarge).arg(kMaxProjectFileBytes >> 20);
    const struct
    {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        { "no such file", PathOf(QStringLiteral("Gone.kwxe")),
          FileMessage(kStrFileNotFound, PathOf(QStringLiteral("Gone.kwxe"))) },
        { "a file where a folder should be", PathOf(QStringLiteral("Open.kwxe/Inner.kwxe")),
          FileMessage(kStrFileNotFound, PathOf(QStringLiteral("Open.kwxe/Inner.kwxe"))) },
        { "a folder", m_files.path(), FileMessage(kStrFileNotReadable, m_files.path(), notRegular) },
        { "a named pipe with no writer", pipe, FileMessage(kStrFileNotReadable, pipe, notRegular) },
        { "an endless device", QStringLiteral("/dev/zero"),
          FileMessage(kStrFileNotReadable, QStringLiteral("/dev/zero"), notRegular) },
        { "a sparse file beyond any project",
          SparseProject(QStringLiteral("Huge.kwxe"), 4 * kMaxProjectFileBytes),
          FileMessage(kStrFileNotReadable, PathOf(QStringLiteral("Huge.kwxe")), tooLarge) },
        { "one byte beyond the limit", SparseProject(QStringLiteral("Over.kwxe"), kMaxProjectFileBytes + 1),
          FileMessage(kStrFileNotReadable, PathOf(QStringLiteral("Over.kwxe")), tooLarge) },
    };
    // A path through a regular file fails like a missing file. A sparse file is judged by its
    // size, not by the blocks it uses, so one byte over the limit is already too large.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectKept(c.path, c.message);
    }
}

TEST_F(UnreadableFileTest, NoMemoryForTheFileIsReportedAndTheProjectStays)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer, a limit on address space would stop the child before the open is
    // tested.
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    // A file within the limit, in a child whose address space has no room
    // for it.
    const QString path = SparseProject(QStringLiteral("Big.kwxe"), kMaxProjectFileBytes);
    const auto parts = DescribeParts(*m_doc);
    const QString message = FileMessage(kStrFileNotReadable, path, QString::fromLocal8Bit(std::strerror(ENOMEM)));
    // The child alone takes the address-space limit. It exits with 0 if the open failed with the
    // memory message and the project stayed, 1 otherwise, and 2 if /proc could not be read.
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            ::_exit(2);
        // The first field of statm is the process's total size in pages.
        const rlim_t pages = statm.readAll().split(' ').front().toULongLong();
        // The limit is the address space already in use plus 64 MiB.
        limit.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
        ::setrlimit(RLIMIT_AS, &limit);
        m_shown.clear();
        const bool opened = m_doc->OnOpenDocument(path);
        const bool kept = DescribeParts(*m_doc) == parts && m_doc->IsModified();
        ::_exit(!opened && kept && m_shown == QStringList{message} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal fails here rather than passing with a stray status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProjectFileTest, SavingOverALinkWritesTheFileItPointsTo)
{
    ASSERT_TRUE(QDir(m_files.path()).mkpath(QStringLiteral("store")));
    const QString real = PathOf(QStringLiteral("store/Bench.kwxe"));
    const QString link = PathOf(QStringLiteral("Bench.kwxe"));
    // The link's relative target is resolved from the link's folder, so the link points at
    // store/Bench.kwxe.
    ASSERT_EQ(::symlink("store/Bench.kwxe", QFile::encodeName(link).constData()), 0);
    Append(m_oak, 24, 48, 4, QStringLiteral("Door"));
    ASSERT_TRUE(m_doc->DoSave(link, true));
    Append(m_ash, 10, 20, 2, QStringLiteral("Shelf"));
    // The plain save after the first one also goes through the link.
    ASSERT_TRUE(m_doc->DoFileSave());

    // The link is still a link after both saves and has not been replaced by a regular file.
    EXPECT_EQ(QFileInfo(link).isSymLink(), true);
    EXPECT_EQ(QFile::symLinkTarget(link), real);
    EXPECT_EQ(DescribeParts(*Reopen(real)), DescribeParts(*m_doc));
    // QDir::Files leaves out the store folder, so the link must be the only file in the top
    // folder, with no temporary file left.
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Bench.kwxe")});
}

TEST_F(ProjectFileTest, AWriteFailingPartWayKeepsTheOldFile)
{
    BuildPinnedProject();
    const QString path = PathOf(QStringLiteral("Bench.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    const QByteArray old = ReadAll(path);
    Append(m_ash, 5, 5, 30, QStringLiteral("Peg"));
    const pid_t child = ::fork();
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending
        // the child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // With thirty more copies the new file is larger than the old one, so a limit of half the
        // old size stops the save part way.
        limit.rlim_cur = static_cast<rlim_t>(old.size() / 2);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = m_doc->DoFileSave();
        ::_exit(!saved && m_doc->IsModified() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old file is byte for byte as before, and no partial or temporary file is left beside it.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Bench.kwxe")});
}

TEST_F(ProjectFileTest, SavingAReadOnlyFileAsksForANewName)
{
    Append(m_oak, 10, 20, 1, QStringLiteral("Rail"));
    const QString path = PathOf(QStringLiteral("Locked.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    const QByteArray old = ReadAll(path);
    // The file is read-only for its owner, so the save must not write to it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    m_doc->SetModifiedFlag(true);
    m_shell.events.clear();
    m_shell.chosenPath = PathOf(QStringLiteral("Copy.kwxe"));
    // The save succeeds by prompting with the old path and writing to the name the shell returns.
    EXPECT_TRUE(m_doc->DoFileSave());
    EXPECT_TRUE(m_shell.events.contains(QStringLiteral("prompt:") + path));
    EXPECT_EQ(m_doc->PathName(), m_shell.chosenPath);
    EXPECT_FALSE(ReadAll(m_shell.chosenPath).isEmpty());
    EXPECT_EQ(ReadAll(path), old);
}

TEST_F(ProjectFileTest, AnUntitledProjectProposesItsTitleCutAtTheFirstMark)
{
    m_doc->SetTitle(QStringLiteral("A #1"));
    // An empty chosen path cancels the prompt, so the save fails and only the proposed name is
    // checked.
    m_shell.chosenPath.clear();
    EXPECT_FALSE(m_doc->DoSave(QString(), true));
    // "A #1" is cut at the '#' and loses its trailing space, giving the proposed name A.kwxe.
    EXPECT_TRUE(m_shell.events.contains(QStringLiteral("prompt:A.kwxe")));
}

TEST_F(ProjectFileTest, SaveChangesAnswers)
{
    Append(m_oak, 10, 20, 1, QStringLiteral("Rail"));
    // Cancel stops, No goes on with the changes unsaved, and Yes saves them under the chosen path.
    m_shell.answer = IDocumentShell::Answer::Cancel;
    EXPECT_FALSE(m_doc->SaveModified());
    m_shell.answer = IDocumentShell::Answer::No;
    EXPECT_TRUE(m_doc->SaveModified());
    EXPECT_TRUE(m_doc->IsModified());
    m_shell.answer = IDocumentShell::Answer::Yes;
    m_shell.chosenPath = PathOf(QStringLiteral("Answered.kwxe"));
    EXPECT_TRUE(m_doc->SaveModified());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(QFile::exists(m_shell.chosenPath));
    // Each call asks one question, and an untitled project is named Untitled in it.
    ASSERT_EQ(m_shell.questions.size(), 3);
    EXPECT_EQ(m_shell.questions.front(), QStringLiteral("Save changes to Untitled?"));
}

} // namespace

namespace {

// A view that keeps what each update told it about the parts' rows.
class RowHintRecorder : public platform::DocView
{
public:
    // A null hint is recorded as no rows and a zero mask.
    void OnDocUpdate(platform::DocView*, long, void* hintObject) override
    {
        const auto* hint = static_cast<const UpdateHint*>(hintObject);
        // Records only whether the hint carried part rows, not the rows themselves.
        rowHints.push_back(hint && hint->PeekPartRows() != nullptr);
        masks.push_back(hint ? hint->GetChangeFlags() : 0);
    }
    std::vector<bool> rowHints;
    std::vector<std::uint64_t> masks;
};

TEST_F(ProjectDocumentTest, AnUpdateSendsItsRowHintsOnce)
{
    RowHintRecorder view;
    m_doc->AddView(&view);
    UpdateHint edit(0x1, 0x1);
    edit.MarkPartRowsChanged();
    // The update is queued, then flushed twice: the first flush carries the row hints and the
    // second carries none.
    m_doc->AddPendingUpdate(edit);
    m_doc->FlushPendingUpdate();
    m_doc->FlushPendingUpdate();
    m_doc->RemoveView(&view);
    EXPECT_EQ(view.rowHints, (std::vector<bool> {true, false}));
    // Each new step starts from the default masks.
    EXPECT_EQ(view.masks.back(), UpdateMask::ChangeDefault);
}

} // namespace
