// The safe-write routine against real files in a scratch folder. Permission cases run in a child
// process as the user nobody, since the tests run as root in CI, where permissions do not bite.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <acl/libacl.h>
#include <sys/acl.h>

#include "safe_write/safe_write.h"
#include "tests/safe_write/safe_write_fixture.h"
#include "tests/safe_write/system_call_faults.h"
#include "tests/support/child_process.h"

namespace {

// Writes `size` bytes, then stops the process dead, as a kill during a save would.
safe_write::Writer Killed_After(std::size_t size)
{
    // The bytes are flushed before the signal, so they have left the stream's buffer when the
    // process dies. SIGKILL cannot be caught: no destructor or error path of the save runs, and
    // the return is there only to give the lambda its type. With size 0 the save dies before the
    // writer has put out a byte.
    return [size](std::ostream& out) {
        out << std::string(size, 'k');
        out.flush();
        std::raise(SIGKILL);
        return true;
    };
}

// Each case saves through link.prj and then looks at the file behind the last link: it must hold
// the new bytes, while each link must still be a symbolic link with the same text as before.
TEST_F(Safe_Write, Links_Are_Followed_To_The_File_They_Name_And_Stay_Links)
{
    struct Case {
        const char* what;
        // In the order they are followed: the first is the name saved through, and the last one's
        // second half is the real file.
        std::vector<std::pair<std::string, std::string>> links;   // name, what it points at
        bool target_exists;
    };
    const Case cases[] = {
        {"absolute link", {{"link.prj", (dir / "real.prj").string()}}, true},
        {"relative link into a sub-folder", {{"link.prj", "sub/real.prj"}}, true},
        {"chain of two links", {{"link.prj", "middle.prj"}, {"middle.prj", "sub/real.prj"}}, true},
        {"dangling link: its target is created", {{"link.prj", "sub/real.prj"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // fs::remove takes away a link itself, not what it points at, and only returns false for a
        // name that is missing, so one clean-up serves cases with different links.
        fs::remove_all(dir / "sub");
        for (const auto& name : {"link.prj", "middle.prj", "real.prj"})
            fs::remove(dir / name);
        fs::create_directory(dir / "sub");
        // A relative target counts from the folder the link is in: "sub/real.prj" becomes
        // dir/sub/real.prj. One that starts with '/' is taken as it is.
        const fs::path real = c.links.back().second.front() == '/' ? fs::path(c.links.back().second)
                                                                    : dir / c.links.back().second;
        if (c.target_exists)
            Put(real, Old_Contents);
        // A symbolic link can be made whether or not its target exists, which is what the dangling
        // case needs.
        for (const auto& [name, points_at] : c.links)
            fs::create_symlink(points_at, dir / name);

        ASSERT_TRUE(safe_write::Write_File(dir / "link.prj", New_Contents));
        EXPECT_EQ(Read(real), New_Contents);
        for (const auto& [name, points_at] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(dir / name), fs::path(points_at)) << name;
        }
        // Both folders are searched, since a temporary could have been made beside the link or
        // beside the file it names.
        for (const fs::path& folder : {dir, dir / "sub"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

// Beyond the answer, each case checks that contents, mode and folder entries are what they were. A
// save that went through a temporary and a rename would need write permission only on the folder,
// so the first case shows that the file's own write bits are asked too.
TEST_F(Safe_Write, A_Target_That_May_Not_Be_Written_Is_Refused_Before_Anything_Is_Written)
{
    struct Case {
        const char* what;
        fs::perms file_mode;
        fs::perms folder_mode;
        bool as_administrator;   // who may write anything: the file's write bits must still hold
    };
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"read-only file in a writable folder", read_only, fs::perms::all, false},
        {"read-only file in a read-only folder", fs::perms::owner_read | fs::perms::others_read,
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec, false},
        {"read-only file saved by the administrator", read_only, fs::perms::all, true},
    };
    const fs::path file = dir / "p.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(dir, fs::perms::all);
        // A new file is needed for each case: the last one was left read-only, and an ordinary
        // user could not open it again for Put.
        fs::remove(file);
        Put(file, Old_Contents);
        fs::permissions(file, c.file_mode);
        fs::permissions(dir, c.folder_mode);
        const auto save = [&] { return Answer_Code(safe_write::Save_File(file, New_Contents)); };
        const int saved = c.as_administrator ? Run_In_Child(save) : Run_Unprivileged(save);
        // The folder gets its write permission back before the checks, because the next case has
        // to remove the file from it and create it again.
        fs::permissions(dir, fs::perms::all);
        EXPECT_EQ(saved, Answer_Code(safe_write::Save_State::Not_Written, false));
        EXPECT_EQ(Read(file), Old_Contents);
        EXPECT_EQ(fs::status(file).permissions(), c.file_mode);
        EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});
    }
}

// Opening a pipe for writing normally waits until a reader opens it, and there is none here, so a
// save that simply opened its target would hang this test instead of failing it.
TEST_F(Safe_Write, Folders_Pipes_And_Devices_Are_Refused_At_Once)
{
    fs::create_directory(dir / "folder.prj");
    ASSERT_EQ(::mkfifo((dir / "pipe.prj").c_str(), 0666), 0);
    // Writing to /dev/null would succeed, so a false answer there has to come from the kind of
    // file and not from a failed write.
    for (const fs::path& target : {dir / "folder.prj", dir / "pipe.prj", fs::path("/dev/null")}) {
        EXPECT_FALSE(safe_write::Write_File(target, New_Contents)) << target;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.prj"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.prj"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder.prj", "pipe.prj"}));
}

// An existing file is given a mode, and as root also an owner and group, that a newly created file
// would not have here, so they can match afterwards only if the save carried them over.
TEST_F(Safe_Write, The_New_File_Keeps_The_Mode_Owner_And_Group_Of_The_Old_One)
{
    struct Case {
        const char* what;
        bool existing;
        mode_t mode;     // of the old file, or the umask for a new one
        mode_t expected;
    };
    const Case cases[] = {
        {"an old file's mode, owner and group", true, 0640, 0640},
        {"a new file: what creating it would give, 0666 less the umask", false, 027, 0640},
    };
    const bool root = ::geteuid() == 0;
    const fs::path file = dir / "p.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        struct stat before {};
        // For a new file these stay as the expected owner and group; for an existing one the stat
        // below overwrites them.
        before.st_uid = ::geteuid();
        before.st_gid = ::getegid();
        if (c.existing) {
            Put(file, Old_Contents);
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            if (root) {
                ASSERT_EQ(::chown(file.c_str(), Nobody_Uid, Nogroup_Gid), 0);
            }
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
        }
        // With 022 a newly created file would get 0666 less 022, which is 0644, so the expected
        // 0640 of the old file cannot come about by accident. For the new file the umask is 027,
        // and 0666 less 027 gives 0640. The umask belongs to the whole process, so it is put back
        // before an assertion can leave the test.
        const mode_t umask = c.existing ? ::umask(022) : ::umask(c.mode);
        const bool saved = safe_write::Write_File(file, New_Contents);
        ::umask(umask);
        ASSERT_TRUE(saved);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(Read(file), New_Contents);
        // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
        // bits.
        EXPECT_EQ(after.st_mode & 07777, c.expected);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    // The skip comes last, so the checks above have run; it only marks that the owner part was not
    // tried.
    if (!root)
        GTEST_SKIP() << "not root: the owner could not be made different from this user, so it was not changed";
}

// The ACL's text form, "" for a file with none beyond its mode.
std::string Acl_Text(const fs::path& file)
{
    acl_t acl = ::acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr)
        return "";
    // The entries become one comma-separated string, which can be compared before and after a
    // save. The string and the ACL are both allocated by the library and each has to be released
    // with acl_free.
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    const std::string result = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

// Gives "" when the attribute is missing or cannot be read, which includes a value longer than the
// 256 bytes of the buffer. The value has no ending zero, so the string is built from the returned
// size.
std::string Attribute(const fs::path& file, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? "" : std::string(value, static_cast<std::size_t>(size));
}

// The inode tells the two ways apart: a temporary renamed over the file brings a new one, a write
// in place keeps the old. In the second case nobody could not put the security attribute on a
// temporary, so only the file itself can keep it. Either way the ACL and the attribute must come
// through.
TEST_F(Safe_Write, Acls_And_Extended_Attributes_Are_Kept_Or_The_File_Is_Written_In_Place)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: the saves as another user and the administrator's attribute need root";
    struct Case {
        const char* what;
        const char* attribute;   // set on the old file by the administrator
        bool by_nobody;          // the file is nobody's and nobody saves it
        bool in_place;
    };
    const Case cases[] = {
        {"an ACL entry for another user and a user attribute go to the temporary", "user.corvane.note", false, false},
        {"an attribute only the administrator may set, saved by its owner: in place", "security.corvane", true, true},
    };
    const fs::path file = dir / "p.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        Put(file, Old_Contents);
        // With an ACL the group bits of the mode show the mask, not the entry of the owning group:
        // here the mode reads 0664 although g:: is r--. A save that copied only the mode would
        // lose the entry for nobody.
        acl_t acl = ::acl_from_text("u::rw-,u:nobody:rw-,g::r--,m::rw-,o::r--");
        ASSERT_NE(acl, nullptr);
        ASSERT_EQ(::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl), 0);
        ::acl_free(acl);
        // Four bytes, without the ending zero. Not every file system takes both kinds of
        // attribute, so a refusal skips the case instead of failing it.
        if (::setxattr(file.c_str(), c.attribute, "kept", 4, 0) != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": this file system takes no " << c.attribute << "\n";
            continue;
        }
        if (c.by_nobody) {
            // Ownership changes only after the attribute is set, while this process is still root;
            // the save itself then runs as the file's owner.
            ASSERT_EQ(::chown(file.c_str(), Nobody_Uid, Nogroup_Gid), 0);
        }
        const std::string acl_before = Acl_Text(file);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const auto save = [&] { return Answer_Code(safe_write::Save_File(file, New_Contents)); };
        const int saved = c.by_nobody ? Run_Unprivileged(save) : Run_In_Child(save);
        EXPECT_EQ(saved, Answer_Code(safe_write::Save_State::Written, c.in_place));
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(Read(file), New_Contents);
        EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
        EXPECT_EQ(Acl_Text(file), acl_before);
        EXPECT_NE(acl_before.find("user:nobody:rw-"), std::string::npos) << acl_before;
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "the group bits are the ACL's mask";
        EXPECT_EQ(Attribute(file, c.attribute), "kept");
        EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});
    }
}

// Both names are 255 bytes: 85 characters of three bytes, and 251 letters plus the four of ".prj".
// Anything added to the full name would pass the limit, so the name of a temporary has to be made
// from less than all of it. The first name also has characters that a cut at any byte could split.
TEST_F(Safe_Write, Long_Names_Still_Go_Through_A_Temporary)
{
    std::string longest;   // 255 bytes, the most a name may have, in three-byte characters
    for (int i = 0; i < 85; ++i)
        longest += "\xe6\x9e\x84";   // 构
    const std::string names[] = {longest, std::string(251, 'x') + ".prj"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / name;
        Put(file, Old_Contents);
        // The old file still exists while its replacement is written, so the two cannot share an
        // inode number, and a changed number proves the rename.
        const ino_t before = Inode(file);
        const safe_write::Save_Result result = safe_write::Save_File(file, New_Contents);
        EXPECT_EQ(Answer_Code(result), Answer_Code(safe_write::Save_State::Written, false));
        EXPECT_EQ(Read(file), New_Contents);
        EXPECT_NE(Inode(file), before) << "written in place";
        EXPECT_EQ(Entries(), std::set<std::string>{name});
    }
}

// Not run by itself: the flush test below runs it under strace, with the file in the environment.
TEST(Safe_Write_Helper, DISABLED_SaveOnce)
{
    // The file comes through the environment because this runs in a second process, started by the
    // flush test. A failed assertion here makes that process exit with an error, which strace
    // passes on to the caller.
    const char* file = std::getenv("CORVANE_SAFE_WRITE_FILE");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(safe_write::Write_File(file, New_Contents));
}

// The order cannot be seen from the files afterwards, so this program is started again under
// strace with only the helper test selected, and the log is searched. The file's bytes have to be
// flushed before the rename makes them visible under the name, and the folder after it, since the
// rename is a change to the folder.
TEST_F(Safe_Write, The_File_Is_Flushed_Then_Renamed_Then_The_Folder_Is_Flushed)
{
    if (std::system("strace -V > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    const fs::path file = dir / "p.prj";
    const fs::path log = dir / "calls.log";
    Put(file, Old_Contents);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // -y names the file behind every descriptor: "fsync(4</the/folder>)".
    const std::string command = "CORVANE_SAFE_WRITE_FILE='" + file.string() + "' strace -f -qq -y -o '" + log.string() +
                                "' -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 '" + self +
                                "' --gtest_also_run_disabled_tests --gtest_filter=Safe_Write_Helper.DISABLED_SaveOnce"
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Read(file), New_Contents);

    // The calls in order: "fsync <what was flushed>" and "rename" of the temporary over p.prj.
    std::vector<std::string> calls;
    std::istringstream lines(Read(log));
    for (std::string line; std::getline(lines, line);) {
        // Either flush call counts. The path is cut out between '<' and ">)": a line with
        // fsync(4</tmp/d/p.prj>) becomes "fsync /tmp/d/p.prj". Without both marks the path is left
        // empty.
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) {
            const auto open = line.find('<');
            const auto close = line.find(">)");
            calls.push_back("fsync " + (open < close && close != std::string::npos ? line.substr(open + 1, close - open - 1)
                                                                                    : std::string()));
        } else if (line.find("rename") != std::string::npos && line.find("p.prj\"") != std::string::npos) {
            calls.push_back("rename");
        }
    }
    const auto rename = std::find(calls.begin(), calls.end(), "rename");
    ASSERT_NE(rename, calls.end()) << Read(log);
    const std::string folder_flush = "fsync " + dir.string();
    // Only calls before the rename are searched, and flushes of the folder do not count. When none
    // is found, the result is the end of the searched range, which is the rename itself.
    const auto file_flush = std::find_if(calls.begin(), rename, [&](const std::string& call) {
        return call.rfind("fsync ", 0) == 0 && call != folder_flush;
    });
    EXPECT_NE(file_flush, rename) << "no fsync of the file before the rename\n" << Read(log);
    EXPECT_NE(std::find(rename, calls.end(), folder_flush), calls.end())
        << "no fsync of the folder after the rename\n" << Read(log);
}

// The first part kills saves at three points and looks at the file after each; the second plants
// leftovers by hand, so that one can be locked and another can belong to a different file, and
// lets a save finish.
TEST_F(Safe_Write, A_Killed_Save_Leaves_The_Old_File_And_Nothing_That_Outlives_The_Next_Save)
{
    const fs::path file = dir / "p.prj";
    Put(file, Old_Contents);
    // Nothing, a few bytes, and 3145728 bytes, so the kill also comes after a large part has been
    // written out.
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3} << 20}) {
        Run_In_Child([&] { return safe_write::Write_File(file, Killed_After(size)) ? 1 : 0; });
        EXPECT_EQ(Read(file), Old_Contents) << size;
    }
    // Temporaries of the recognisable name: one a killed save left (no process holds its lock),
    // one a save running in another process is writing (locked): the next save removes the first.
    Put(dir / ".p.prj.123.tmp", "left behind");
    Put(dir / ".p.prj.456.tmp", "being written");
    Put(dir / ".q.prj.789.tmp", "another file's");
    // A flock belongs to the open file description, not to the process. The save below runs in
    // this same process, yet a descriptor it opens for itself still finds the lock held. The
    // descriptor has to stay open until the save is over, as closing it drops the lock.
    const int running = ::open((dir / ".p.prj.456.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_TRUE(safe_write::Write_File(file, New_Contents));
    ::close(running);
    EXPECT_EQ(Read(file), New_Contents);
    // Only the unlocked temporary of p.prj is gone, along with whatever the three killed saves
    // left. The locked one stays, and so does the one whose name belongs to q.prj.
    EXPECT_EQ(Entries(), (std::set<std::string>{".p.prj.456.tmp", ".q.prj.789.tmp", "p.prj"}));
}

// Two children save different contents over and over while this process keeps reading. Each read
// must give one complete version: a reader that opened the file before a rename goes on reading
// the old inode to its end.
TEST_F(Safe_Write, Two_Programs_Saving_The_Same_File_At_Once_Never_Mix)
{
    const fs::path file = dir / "Config.ini";
    // Each version is one repeated letter and has its own length, so a mixture, a cut-off version
    // or an empty file equals none of the allowed contents.
    const std::string first(64 * 1024, 'a');
    const std::string second(96 * 1024, 'b');
    Put(file, Old_Contents);
    const auto saver = [&file](const std::string& contents) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool all = true;
            for (int i = 0; i < 300; ++i)
                all = safe_write::Write_File(file, contents) && all;
            ::_exit(all ? 0 : 1);
        }
        return child;
    };
    // Output still in the buffers would be copied into both children by the fork, so it is written
    // out first.
    std::fflush(nullptr);
    const pid_t savers[] = {saver(first), saver(second)};
    int reads = 0;
    int bad_reads = 0;
    for (int running = 2; running > 0;) {
        const std::string seen = Read(file);
        ++reads;
        if (seen != Old_Contents && seen != first && seen != second)
            ++bad_reads;
        // Counted afresh on each round: waitpid with WNOHANG gives 0 while a child runs, its id
        // once when it has ended, and -1 after that, so only 0 counts as running. The loop ends
        // when neither child runs.
        running = 0;
        for (pid_t child : savers)
            running += ::waitpid(child, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    for (pid_t child : savers)
        ::waitpid(child, nullptr, 0);
    EXPECT_EQ(bad_reads, 0) << "of " << reads << " reads";
    const std::string last = Read(file);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(Entries(), std::set<std::string>{"Config.ini"});
}

// Each case saves twice, once for the full state and once for the plain bool. Unconfirmed is the
// case where they need telling apart: the bool is false although the file already holds the new
// contents.
TEST_F(Safe_Write, The_Answer_Tells_A_Save_That_Never_Happened_From_One_Not_Confirmed_On_The_Disk)
{
    using safe_write::Save_State;
    struct Case {
        const char* what;
        bool second_link;            // written in place
        bool writer_fails;
        bool folder_flush_fails;
        Save_State state;
        bool bool_answer;
        // A reference, which is fine here because the table names only the two constants of the
        // fixture header, and they outlive it.
        const std::string& contents;   // the file's afterwards
    };
    const Case cases[] = {
        {"saved", false, false, false, Save_State::Written, true, New_Contents},
        {"the writer fails", false, true, false, Save_State::Not_Written, false, Old_Contents},
        {"the folder's flush after the rename fails", false, false, true, Save_State::Unconfirmed, false, New_Contents},
        {"in place, the flush of the kept copy's folder fails", true, false, true, Save_State::Not_Written, false,
         Old_Contents},
    };
    const fs::path file = dir / "p.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Put(file, Old_Contents);
        if (c.second_link)
            fs::create_hard_link(file, dir / "other.prj");
        // The failing writer puts out the complete contents before it reports failure, so its
        // answer alone has to stop the save.
        const safe_write::Writer write = [&](std::ostream& out) { return !(out << New_Contents).fail() && !c.writer_fails; };
        // The fault is switched on inside the child, so it ends with that child and does not reach
        // later saves of this process.
        const int answer = Run_In_Child([&] {
            system_call_faults::Folder_Flush_Fails = c.folder_flush_fails;
            return Answer_Code(safe_write::Save_File(file, write));
        });
        // The second save starts from what the first left: in the saved and unconfirmed cases the
        // file already has the new contents.
        const int bool_answer = Run_In_Child([&] {
            system_call_faults::Folder_Flush_Fails = c.folder_flush_fails;
            return safe_write::Write_File(file, write) ? 1 : 0;
        });
        // A save that wrote nothing does not count as in place, so the last case expects false
        // there in spite of its second link.
        EXPECT_EQ(answer, Answer_Code(c.state, c.state != Save_State::Not_Written && c.second_link));
        EXPECT_EQ(bool_answer, c.bool_answer ? 1 : 0);
        EXPECT_EQ(Read(file), c.contents);
        EXPECT_EQ(Entries().size(), c.second_link ? 2U : 1U);
        EXPECT_FALSE(Copy_In_Shared_Folder(file));
    }
}

// Makes `folder` a read-only mount in a mount namespace of its own; false when this process may not.
bool Mount_Read_Only(const fs::path& folder)
{
    // The folder is first bound onto itself, because only a mount point can be remounted.
    // Read-only needs the second call, since a plain bind ignores that flag. The private namespace
    // has to come first, or the mount would show outside this process.
    return Private_Mounts() && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Each save fails in a different way and must answer 0, with the old bytes and a single entry
// left. The answer also shows that an exception from the writer does not leave Write_File, as the
// lambda would then return nothing.
TEST_F(Safe_Write, Failures_Leave_The_Old_File_Byte_Identical_And_Nothing_Behind)
{
    constexpr int Not_Set_Up = 2;
    const fs::path file = dir / "p.prj";
    // 1048576 bytes against a limit of 4096, so the write fails part way and not at its start.
    const std::string big(1 << 20, 'n');
    struct Case {
        const char* what;
        std::function<int()> save;   // in a child: 1 saved, 0 refused, Not_Set_Up
    };
    const Case cases[] = {
        {"full disk", [&] { Limit_File_Size(4096); return safe_write::Write_File(file, big) ? 1 : 0; }},
        {"full disk, written in place",
         [&] {
             return Run_Unprivileged([&] {
                 Limit_File_Size(4096);
                 return safe_write::Write_File(file, big) ? 1 : 0;
             });
         }},
        {"writer fails part way",
         [&] {
             // The write itself succeeds and leaves "half" in the stream; the lambda still answers
             // false.
             return safe_write::Write_File(file, [](std::ostream& out) { return !(out << "half").fail() && false; })
                        ? 1 : 0;
         }},
        {"writer throws",
         [&] {
             return safe_write::Write_File(file, [](std::ostream& out) -> bool {
                 out << "half";
                 throw std::runtime_error("no memory");
             }) ? 1 : 0;
         }},
        {"read-only mount",
         [&] { return Mount_Read_Only(dir) ? (safe_write::Write_File(file, New_Contents) ? 1 : 0) : Not_Set_Up; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(file, Old_Contents);
        fs::permissions(file, fs::perms::all);
        // The set-up is chosen by the words "in place" in the case's description, so rewording
        // that text changes what the case tests.
        const bool in_place = std::string(c.what).find("in place") != std::string::npos;
        if (in_place)
            fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const int saved = Run_In_Child(c.save);
        // The write bits come back before any skip, so the next case and the clean-up find a
        // writable folder.
        fs::permissions(dir, fs::perms::all);
        if (saved == Not_Set_Up) {
            std::cout << "[ SKIPPED  ] " << c.what << ": this process may not make a mount namespace\n";
            continue;
        }
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(Read(file), Old_Contents);
        EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});
    }

    // The folder vanished: nothing is created anywhere.
    EXPECT_FALSE(safe_write::Write_File(dir / "gone" / "p.prj", New_Contents));
    // A save does not create missing parent folders.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
