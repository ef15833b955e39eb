// librarybench: times a store of a materials library of thousands of
// size/cost rows, as the program makes it on its GUI thread a moment after
// each pause in the user's edits (and at the end).
//
//   librarybench [--folder DIR] [rows ...]      (default: 1000 5000 20000)
//
// For each count it builds a library of that many rows (ten a material,
// twenty vendors shared among them) and prints one JSON line:
//   bytes            the library file's size;
//   serialise_ms     the library made into the file's bytes;
//   store_ms         the whole store: the bytes, then the file written beside
//                    the library file, flushed to disk and renamed over it,
//                    the folder flushed;
//   unchanged_ms     the pause's store when the library equals its file: the
//                    bytes made and compared, nothing written;
//   changed_ms       the pause's store after a price changed: compared, then
//                    written;
//   serialise_cpu_ms, store_cpu_ms, unchanged_cpu_ms, changed_cpu_ms  the
//                    same in the thread's processor time;
// each as {"median":..,"max":..} over 15 stores. The folder is a throw-away
// one in TMPDIR unless --folder names one (the disk the user's library is
// on is what counts: a flush to disk costs what that disk takes).

#include "model/CMaterials.h"
#include "model/CSGSizeCost.h"
#include "model/CSheetGoodEx.h"
#include "model/CVendor.h"
#include "model/ISGSC.h"
#include "model/LibraryAsShown.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostFactory.h"

#include "foundation/CDimension.h"
#include "foundation/SheetDimensions.h"
#include "model/CMoney.h"

#include "ThrowAwayHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kRowsPerMaterial = 10;
constexpr int kVendors = 20;
constexpr int kRepeats = 15;

void Fill(CMaterials& library, int rows)
{
    std::vector<std::shared_ptr<CVendor>> vendors;
    for (int v = 0; v < kVendors; ++v) {
        auto vendor = std::make_shared<CVendor>();
        vendor->SetName(QStringLiteral("Vendor %1").arg(v));
        library.AddVendor(vendor);
        vendors.push_back(vendor);
    }
    for (int made = 0; made < rows;) {
        auto material
            = std::make_shared<CSheetGoodEx>(QStringLiteral("Plywood %1").arg(made / kRowsPerMaterial));
        for (int r = 0; r < kRowsPerMaterial && made < rows; ++r, ++made) {
            auto row = std::make_shared<SheetGoodSizeCost>();
            row->SetThickness(CDimension::FromInches(0.25 * (1 + r % 4)));
            SheetDimensions sheet = row->GetSheetDimensions();
            sheet.SetWidth(CDimension::FromInches(48 + r));
            sheet.SetLength(CDimension::FromInches(96 + r));
            row->SetSheetDimensions(sheet);
            const CMoney price = CMoney::FromReal(20.0 + made % 97);
            row->SetUnitCost(&price);
            row->SetVendor(vendors[static_cast<std::size_t>(made % kVendors)]);
            row->SetBin(QStringLiteral("Rack %1").arg(made % 31));
            material->GetSizeCosts().push_back(row);
        }
        library.GetMaterials().push_back(material);
    }
    library.RebuildMaterialNameList();
}

struct Spread
{
    double median = 0;
    double max = 0;
};

struct Times
{
    Spread wall;
    Spread cpu; // the thread's processor time, which the machine's load moves less
};

double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Spread SpreadOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

Times Time(const std::function<void()>& work)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = ThreadCpuMs();
        work();
        cpu.push_back(ThreadCpuMs() - cpuBefore);
        wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return { SpreadOf(std::move(wall)), SpreadOf(std::move(cpu)) };
}

} // namespace

int main(int argc, char* argv[])
{
    // Nothing of the user's is touched: no log, no settings.
    QTemporaryDir home;
    UseThrowAwayHome(home);
    QCoreApplication application(argc, argv);
    RegisterSheetGoodServices();
    InstallSizeCostFactory(std::make_unique<SizeCostFactory<SheetGoodSizeCost, CSGSizeCost>>());
    QString folder;
    std::vector<int> counts;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--folder") && i + 1 < arguments.size())
            folder = arguments[++i];
        else
            counts.push_back(arguments[i].toInt());
    }
    if (counts.empty())
        counts = { 1000, 5000, 20000 };
    QTemporaryDir scratch;
    if (folder.isEmpty())
        folder = scratch.path();

    for (int rows : counts) {
        auto* library = new CMaterials(false);
        SetMaterialsLibrary(library);
        library->SetFolder(folder);
        Fill(*library, rows);
        const Times serialise = Time([library] { library->ToBytes(); });
        const Times store = Time([library] {
            library->SetModified(true);
            library->Store();
        });
        const Times unchanged = Time([] { StoreLibraryAsShown(); });
        const std::shared_ptr<ISGSC> row = library->GetMaterials().front()->GetSizeCosts().front();
        int priced = 0;
        const Times changed = Time([&row, &priced] {
            const CMoney price = CMoney::FromReal(10.0 + (++priced % 2));
            row->SetUnitCost(&price);
            StoreLibraryAsShown();
        });
        const qint64 bytes = QFileInfo(folder + QStringLiteral("/Matls.KWDE")).size();
        const auto json = [](const Spread& spread) {
            return QStringLiteral("{\"median\":%1,\"max\":%2}")
                .arg(spread.median, 0, 'f', 2)
                .arg(spread.max, 0, 'f', 2)
                .toStdString();
        };
        std::printf("{\"rows\":%d,\"bytes\":%lld,\"serialise_ms\":%s,\"serialise_cpu_ms\":%s,\"store_ms\":%s,"
                    "\"store_cpu_ms\":%s,\"unchanged_ms\":%s,\"unchanged_cpu_ms\":%s,\"changed_ms\":%s,"
                    "\"changed_cpu_ms\":%s}\n",
            rows, static_cast<long long>(bytes), json(serialise.wall).c_str(), json(serialise.cpu).c_str(),
            json(store.wall).c_str(), json(store.cpu).c_str(), json(unchanged.wall).c_str(),
            json(unchanged.cpu).c_str(), json(changed.wall).c_str(), json(changed.cpu).c_str());
        std::fflush(stdout);
        SetMaterialsLibrary(nullptr);
    }
    return 0;
}
