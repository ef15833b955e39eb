/*
 * Tests MobileExportCommand. On ExportToMobileDevice it asks the host to finish editing, optimize
 * and pick a file, then writes the package and reports the outcome through ShowExportMessage.
 * FakeHost stands in for the program window: it logs each call in events and each message with its
 * kind, and answers optimization and the file dialog from its fields. MobileExportTest provides an
 * Oak project optimized by hand, while LockedProjectExportTest runs a full project document
 * through optimization and locking. Other tests check what DocumentExportSource reads from a
 * document, and that materials and diagrams reach the package in display order.
 */
#include "output/export/DocumentExportSource.h"
#include "output/export/ExportStrings.h"
#include "output/export/MobileExportCommand.h"

#include "FakeOptimizationDoc.h"
#include "ProjectDocumentFixture.h"
#include "ProjectTestFixture.h"
#include "foundation/FileNames.h"
#include "foundation/SessionLog.h"
#include "foundation/TCPResource.h"
#include "model/ModelStrings.h"
#include "optimization/OptimizationStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

using namespace iDeviceExport;

class ExportDoc : public FakeOptimizationDoc
{
public:
    // Returns whatever manager the fixture assigned; it stays null until SetUp sets it.
    std::shared_ptr<BOMOptMgr> GetBOMOptMgr() const override { return manager; }
    std::shared_ptr<BOMOptMgr> manager;
};

// The program window as the command sees it, answering from the test.
class FakeHost : public IMobileExportHost
{
public:
    explicit FakeHost(IOptimizationDoc& document)
        : m_document(document)
    { }
    void FinishEditing() override { events << QStringLiteral("finish"); }
    IOptimizationDoc& GetExportDocument() override { return m_document; }
    // Returning false stands for an optimization that did not complete, and the command is
    // expected to stop there.
    bool OptimizeForExport() override
    {
        events << QStringLiteral("optimize");
        return optimized;
    }
    // An empty chosen path acts as a cancelled dialog: the path is cleared and false is returned.
    bool AskPackageFileName(QString& path) override
    {
        events << QStringLiteral("dialog");
        path = chosenPath;
        return !chosenPath.isEmpty();
    }
    void ShowExportMessage(const QString& text, ExportMessageKind kind) override
    {
        messages << text;
        kinds << kind;
    }

    bool optimized = true;
    QString chosenPath;
    QStringList events;
    QStringList messages;
    QList<ExportMessageKind> kinds; // one per message

private:
    IOptimizationDoc& m_document;
};

// One Oak target optimized by hand: two sheets of two parts.
class MobileExportTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Loads these modules' UI strings through a temporary folder, so the messages checked
        // below compare with their English text.
        InitUIStrings(m_languageFolder.path(), {FoundationStringResources(), ModelStringResources(),
                                                OptimizationStringResources(), ExportStringResources()});
        m_oak = AddMaterial(QStringLiteral("Oak"));
        m_row = AddRow(*m_oak, 0.75, 48, 96);
        // An unlimited row priced at 50 a sheet.
        m_row->SetUnlimited();
        const CMoney cost = CMoney::FromReal(50);
        m_row->SetUnitCost(&cost);
        CMilledPart* door = AddPart(m_oak, Inches(0.75), 4);
        door->SetWidth(Inches(24));
        door->SetLength(Inches(48));
        m_bom->AddParts(Parts());
        // One stack of two sheets, each holding two 24 × 48 doors, which makes up the door's four
        // copies.
        Optimized(TargetOf(door), {StackFor(TargetOf(door), {door, door}, 2)});
        m_doc.manager = m_bom;
        m_doc.parts = Parts();
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_languageFolder;
    QTemporaryDir m_files;
    std::shared_ptr<CSheetGoodEx> m_oak;
    std::shared_ptr<ISGSC> m_row;
    ExportDoc m_doc;
};

TEST_F(MobileExportTest, AnOptimizedProjectGoesToTheDialogAndIsWritten)
{
    FakeHost host(m_doc);
    host.chosenPath = m_files.filePath(QStringLiteral("Bench.ikwx"));
    MobileExportCommand(host).ExportToMobileDevice();
    // Editing is finished before optimizing, and the dialog comes only after a successful
    // optimization.
    EXPECT_EQ(host.events, (QStringList {QStringLiteral("finish"), QStringLiteral("optimize"), QStringLiteral("dialog")}));
    EXPECT_EQ(host.messages, QStringList {QStringLiteral("Export was successful.")});
    EXPECT_EQ(host.kinds, QList {ExportMessageKind::Information});
    EXPECT_TRUE(ReadAll(host.chosenPath).contains("<QxPackage"));
}

TEST_F(MobileExportTest, ACancelledOptimizationOrDialogWritesNothing)
{
    FakeHost host(m_doc);
    host.optimized = false;
    host.chosenPath = m_files.filePath(QStringLiteral("Bench.ikwx"));
    MobileExportCommand(host).ExportToMobileDevice();
    EXPECT_FALSE(host.events.contains(QStringLiteral("dialog")));
    EXPECT_EQ(host.messages, QStringList {QStringLiteral("The project must be optimized before it can be exported.")});
    // Second run: optimization succeeds but the dialog is cancelled, which must produce no message
    // and no file.
    host.optimized = true;
    host.chosenPath.clear();
    host.messages.clear();
    MobileExportCommand(host).ExportToMobileDevice();
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(QDir(m_files.path()).isEmpty());
}

// A place that cannot take the file (for root too): the failure is logged,
// and the warning names the file, escaped as every message shows a name, and
// the system's reason.
TEST_F(MobileExportTest, AnUnwritableFolderIsLoggedAndReportedWithTheFileAndTheReason)
{
    QFile notAFolder(m_files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const struct
    {
        const char* name;
        const char* file;
        int error;
    } cases[] = {
        { "a folder that is a file", "notes.txt/Bench\tTop.ikwx", ENOTDIR },
        { "a folder that is missing", "missing/Bench.ikwx", ENOENT },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeHost host(m_doc);
        host.chosenPath = m_files.filePath(QString::fromLatin1(test.file));
        MobileExportCommand(host).ExportToMobileDevice();
        ASSERT_EQ(host.messages.size(), 1);
        // The warning is built from the same template text, filled with the displayed file name
        // and strerror's text for the expected errno.
        EXPECT_EQ(host.messages.front().toStdString(),
                  QStringLiteral("Kerfwell Plus could not export the data.\n\n"
                                 "There was a problem saving the file to disk.\n\n%1\n\n%2")
                      .arg(DisplayFileName(host.chosenPath), QString::fromLocal8Bit(std::strerror(test.error)))
                      .toStdString());
        EXPECT_FALSE(host.messages.front().contains(QLatin1Char('\t')));
        EXPECT_EQ(host.kinds, QList {ExportMessageKind::Warning});
    }
    // Neither failure left a file or folder beside notes.txt.
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("notes.txt")});
    QFile log(SessionLog::Instance().GetPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The failure is also written to the session log.
    EXPECT_TRUE(log.readAll().contains("Export for iDevice error saving file."));
}

// A folder named in Latin-1 beside one whose name is what a UTF-8
// conversion makes of it (the byte replaced by U+FFFD): the package goes
// into the folder the user chose, and success is said only when it is there.
TEST_F(MobileExportTest, APackageIntoAFolderNamedInLatin1IsWrittenThere)
{
    // Raw bytes are used here, because Qt's name conversion may not give back this folder's name.
    const QByteArray root = QFile::encodeName(m_files.path());
    const QByteArray chosen = root + QByteArrayLiteral("/caf\xe9");
    const QByteArray mangled = root + QByteArrayLiteral("/caf\xef\xbf\xbd");
    ASSERT_EQ(::mkdir(chosen.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(mangled.constData(), 0700), 0);
    FakeHost host(m_doc);
    // DecodeFileName turns the raw path into the QString the dialog would return, and the command
    // must reach the same bytes again when it writes.
    host.chosenPath = DecodeFileName(chosen + QByteArrayLiteral("/Bench.ikwx"));
    MobileExportCommand(host).ExportToMobileDevice();
    EXPECT_EQ(host.messages, QStringList { QStringLiteral("Export was successful.") });
    // The file is read back through the raw byte path with std::ifstream, so Qt's name handling is
    // bypassed.
    std::ifstream written(std::string(chosen.constData()) + "/Bench.ikwx", std::ios::binary);
    const std::string package { std::istreambuf_iterator<char>(written), {} };
    EXPECT_NE(package.find("<QxPackage"), std::string::npos);
    // The look-alike folder stays empty, so the package did not land there.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(mangled.toStdString())));
    // QTemporaryDir cannot remove what Qt cannot name.
    std::filesystem::remove_all(std::filesystem::path(chosen.toStdString()));
}

TEST_F(MobileExportTest, TheDocumentGivesItsLineItemsDiagramsAndParts)
{
    const DocumentExportSource source(m_doc);
    const auto bills = source.GetSheetGoodsBills();
    ASSERT_EQ(bills.size(), 1U);
    ASSERT_EQ(bills[0].results.size(), 1U);
    ASSERT_EQ(bills[0].results[0].lineItems.size(), 1U);
    const ExportLineItem& line = bills[0].results[0].lineItems[0];
    // Two sheets from the unlimited row at 50 each gives 2 × 50 = 100, and the row reports the two
    // needed as in stock.
    EXPECT_EQ(line.quantityNeeded, 2.0);
    EXPECT_EQ(line.quantityInStock, 2.0);
    EXPECT_EQ(line.totalCost, CMoney::FromReal(100));
    EXPECT_EQ(line.sizeCostIdentity, m_row->GetIdentity());
    // One stack and one part: the door was entered once, with four copies.
    EXPECT_EQ(source.GetAllDiagramsInOrder().size(), 1U);
    EXPECT_EQ(source.GetParts().size(), 1U);
}

// A locked project whose bill holds Oak before Ash, as the run met them:
// the package lists them by name, and the project's saved file stays the
// same byte for byte.
class LockedProjectExportTest : public ProjectDocumentTest
{
protected:
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        // The same strings as the other fixture, plus the document's.
        InitUIStrings(m_strings.path(),
            { FoundationStringResources(), ModelStringResources(), OptimizationStringResources(),
                DocumentStringResources(), ExportStringResources() });
    }

    QTemporaryDir m_strings;
};

TEST_F(LockedProjectExportTest, AnExportLeavesTheSavedFileAlone)
{
    Append(m_oak, 10, 20, 2, QStringLiteral("Side"));
    Append(m_ash, 12, 12, 1, QStringLiteral("Door"));
    RunJobs(*m_doc);
    ASSERT_TRUE(m_doc->LockProject());
    // Confirms that the bill really holds Oak first, so the Ash-before-Oak order in the package
    // does not simply copy the bill.
    ASSERT_EQ(m_doc->GetSheetGoodsBOM()->GetMaterialBOM(0)->GetName(), QStringLiteral("Oak"));
    // The saved bytes are taken after locking and before the export, for the comparison at the
    // end.
    const QByteArray saved = m_doc->StoreToBytes();

    FakeHost host(*m_doc);
    host.chosenPath = PathOf(QStringLiteral("Locked.ikwx"));
    MobileExportCommand(host).ExportToMobileDevice();
    ASSERT_EQ(host.messages, QStringList { QStringLiteral("Export was successful.") });
    const QByteArray package = ReadAll(host.chosenPath);
    // Ash is expected before Oak in the package, even though the bill has them the other way
    // round.
    EXPECT_LT(package.indexOf("Name=\"Ash\""), package.indexOf("Name=\"Oak\""));
    EXPECT_EQ(m_doc->StoreToBytes(), saved);
}

// Plywood at one size in two rows (one sheet in stock at one price, more
// to buy at another), cut into two sheets that tie in size and waste,
// beside a pinned sheet of ash: the package lists the plywood's diagrams in
// the order of their labels.
TEST_F(LockedProjectExportTest, EachMaterialsDiagramsFollowTheirLabels)
{
    m_prefs.prefs->SetFlag(2034, true);
    auto plywood = AddMaterial(QStringLiteral("Plywood 3/4 in"));
    // Two rows of the same 48 × 96 size: one sheet in stock at 30, and an unlimited supply at
    // 42.5.
    const auto stocked = AddRow(*plywood, 0.75, 48, 96);
    stocked->SetInventory(1);
    const CMoney low = CMoney::FromReal(30);
    stocked->SetUnitCost(&low);
    const auto bought = AddRow(*plywood, 0.75, 48, 96);
    bought->SetUnlimited();
    const CMoney high = CMoney::FromReal(42.5);
    bought->SetUnitCost(&high);
    Append(plywood, 23.9, 47.9, 4, QStringLiteral("Left"));
    Append(plywood, 23.9, 47.9, 4, QStringLiteral("Right"));
    Append(m_ash, 15, 30, 1, QStringLiteral("Door"));
    RunJobs(*m_doc);
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    // The ash sheets are pinned after the run, from the manager's full list of diagrams.
    for (const StackPtr& stack : stacks)
        if (stack->GetStockSpec().material == m_ash)
            m_doc->GetBOMOptMgr()->PinDiagram(stack);

    std::vector<int> numbers;
    for (const StackPtr& stack : DocumentExportSource(*m_doc).GetAllDiagramsInOrder())
        if (stack->GetStockSpec().material == plywood)
            numbers.push_back(GetDiagramIndex().FindDiagramNumber(*stack->MakeDisplayDiagram(0)));
    // The two tied plywood sheets must come out labelled 1 then 2.
    EXPECT_EQ(numbers, (std::vector<int> { 1, 2 }));
}

} // namespace
