#include <platform/WriteTarget.h>

#include <CaseName.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

struct LinkCase
{
    const char* how;
    uid_t linkOwner; // 0: the user
    uid_t folderOwner; // of the folder the link stands in; 0: the user
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.how;
}

class WriteTargetLinkTest : public ::testing::TestWithParam<LinkCase>
{
};

} // namespace

// A save to a name the user chose, where a link stands: followed when the
// user made it, or when its maker owns the folder (and could replace the
// file anyway); another user's link in a folder that others may write in
// (a shared temporary folder, say) leads where they choose, and is refused.
TEST_P(WriteTargetLinkTest, AnotherUsersLinkIsFollowedOnlyInTheirOwnFolder)
{
    const LinkCase& c = GetParam();
    if (::geteuid() != 0 && (c.linkOwner != 0 || c.folderOwner != 0))
        GTEST_SKIP() << "only root can make a link of another user";
    std::string base = (fs::temp_directory_path() / "kwl_target_XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const fs::path root = base;
    const fs::path shared = root / "shared";
    ASSERT_TRUE(fs::create_directory(shared));
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const uid_t folderOwner = c.folderOwner ? c.folderOwner : ::geteuid();
    ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
    const fs::path mine = root / "mine.kwxe";
    const fs::path link = shared / "Bench.kwxe";
    fs::create_symlink(mine, link);
    const uid_t linkOwner = c.linkOwner ? c.linkOwner : ::geteuid();
    ASSERT_EQ(::lchown(link.c_str(), linkOwner, linkOwner), 0);

    const platform::WriteTarget target
        = platform::FindWriteTarget(link.string(), platform::DanglingLink::MakeItsFile);

    if (c.followed) {
        EXPECT_EQ(target.refusal, "");
        EXPECT_EQ(target.name, mine.string());
    } else {
        EXPECT_EQ(target.refusal, "it is a symbolic link of user " + std::to_string(linkOwner));
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteTargetLinkTest,
    ::testing::Values(LinkCase { "the user's link in a shared folder", 0, 0, true },
        LinkCase { "the user's link in another user's folder", 0, kNobody, true },
        LinkCase { "another user's link in their own folder", kNobody, kNobody, true },
        LinkCase { "another user's link in a shared folder of the user's", kNobody, 0, false }),
    [](const ::testing::TestParamInfo<LinkCase>& row) { return kwl::testing::CaseName(row.param.how); });
