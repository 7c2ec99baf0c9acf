/*
 * Checks the DOS file calls against a real host directory that stands for drive C:. A DOS path
 * goes in as Johab bytes, is resolved without regard to letter case to a host path in UTF-8, and
 * host names come back through the find calls as 8.3 names. Many tests therefore make a file on
 * the host, list or open it by its DOS name, and compare both sides. Drive mappings, the current
 * directory, open handles and the critical error handler belong to the process, so the fixture
 * resets before each test and closes all handles after it.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/dos_paths.h"
#include "platform/host_names.h"
#include "platform/johab.h"

namespace {

namespace dos = platform::dos;

// Gives each test a fresh temporary directory as the root of C:. Handles are closed in TearDown
// too, so that a test that ends early at an ASSERT leaves none open.
class Dos : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetAll(); }
  void TearDown() override { dos::CloseAll(); }

  // Reads through the DOS calls, not the host's. Only the first 256 bytes are returned, so test
  // files must stay shorter; a failed open gives a marker text, and a failed read looks like an
  // empty file.
  std::string ReadAll(std::string_view dos_path) {
    const int handle = dos::Open(dos_path, dos::kReadOnly);
    if (handle < 0) return "<cannot open>";
    std::string bytes(256, '\0');
    const long n = dos::Read(handle, bytes.data(), static_cast<long>(bytes.size()));
    dos::Close(handle);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
  }

  // Every name FindFirst/FindNext give for a pattern.
  std::vector<std::string> FindAll(std::string_view pattern, std::uint8_t attributes = 0) {
    std::vector<std::string> names;
    dos::FindData data;
    // The same FindData goes through the whole loop, since FindNext continues the search that
    // FindFirst began in it.
    for (bool found = dos::FindFirst(pattern, attributes, data); found; found = dos::FindNext(data))
      names.push_back(data.name);
    return names;
  }

  harness::TempCwd cwd_;
};

TEST_F(Dos, OpensFilesWhateverTheLetterCase) {
  cwd_.WriteFile("Data.Mox", "abc");
  cwd_.WriteFile("Sub/Inner.txt", "xyz");
  EXPECT_EQ(ReadAll("DATA.MOX"), "abc");
  EXPECT_EQ(ReadAll("c:\\sub\\INNER.TXT"), "xyz");
  EXPECT_EQ(ReadAll("SUB/inner.txt"), "xyz");
  EXPECT_EQ(ReadAll("MISSING.MOX"), "<cannot open>");
}

TEST_F(Dos, CreateTruncatesTheExistingFileOfAnyCase) {
  cwd_.WriteFile("old.MOX", "0123456789");
  const int handle = dos::Create("OLD.mox");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(dos::Write(handle, "ab", 2), 2);
  EXPECT_TRUE(dos::Flush(handle));
  // Ten bytes were there before; a length of 2 shows that the old contents were cut, not written
  // over.
  EXPECT_EQ(dos::FileLength(handle), 2);
  EXPECT_EQ(dos::Seek(handle, 0, dos::kSeekSet), 0);
  EXPECT_TRUE(dos::Close(handle));
  EXPECT_EQ(cwd_.ReadFile("old.MOX"), "ab");
  // The file keeps the spelling it has on the host; a second one spelt as the caller typed it
  // would show here on a host that tells letter case apart.
  EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/OLD.mox"));
  EXPECT_FALSE(dos::Close(handle)) << "a closed handle is not valid any more";
}

TEST_F(Dos, DenyWriteKeepsOtherWritingOpensOut) {
  cwd_.WriteFile("WORK.MOX", "abc");
  const int first = dos::Open("WORK.MOX", dos::kReadWrite | dos::kDenyWrite);
  ASSERT_GE(first, 0);
  // The other spelling names the same host file, so the sharing rule has to work on the file and
  // not on the typed name.
  EXPECT_LT(dos::Open("work.mox", dos::kReadWrite | dos::kDenyWrite), 0);
  EXPECT_TRUE(dos::HeldByAnother("WORK.MOX"));
  // An open that does not ask for the sharing mode is not kept out.
  const int reader = dos::Open("WORK.MOX", dos::kReadOnly);
  EXPECT_GE(reader, 0);
  dos::Close(reader);
  dos::Close(first);
  EXPECT_FALSE(dos::HeldByAnother("WORK.MOX"));
  const int again = dos::Open("WORK.MOX", dos::kReadWrite | dos::kDenyWrite);
  EXPECT_GE(again, 0);
  dos::Close(again);
}

TEST_F(Dos, JohabNamesAreUtf8OnTheHost) {
  const int handle = dos::Create("주소록.MOX"_jb);
  ASSERT_GE(handle, 0);
  dos::Close(handle);
  // Checked with the host's own call, so the Johab bytes must have become UTF-8 on disk and not
  // merely survive a round trip.
  EXPECT_TRUE(std::filesystem::exists(cwd_.path() + "/주소록.MOX"));
  cwd_.WriteFile("한글.txt", "hangul");
  EXPECT_EQ(FindAll("*.MOX"), std::vector<std::string>{"주소록.MOX"_jb});
  EXPECT_EQ(ReadAll("한글.TXT"_jb), "hangul");
}

TEST_F(Dos, ASecondByteThatLooksLikeABackslashIsNoSeparator) {
  const std::string name = "겦.MOX"_jb;  // 0x89 0x5C: the second byte is '\'
  // Makes sure the name really has the awkward byte; otherwise the rest would prove nothing.
  ASSERT_EQ(name[1], '\\');
  const int handle = dos::Create(name);
  ASSERT_GE(handle, 0);
  dos::Close(handle);
  EXPECT_TRUE(std::filesystem::exists(cwd_.path() + "/겦.MOX"));
  EXPECT_EQ(FindAll("*.MOX"), std::vector<std::string>{name});
  // The pattern holds the same byte, so splitting a pattern into directory and name must step over
  // whole characters as well.
  EXPECT_EQ(FindAll("겦.*"_jb), std::vector<std::string>{name});
}

// The second bytes 0x41 and 0x61 differ only in the bit that separates A from a. Folding byte by
// byte would make two different syllables one name, while the ASCII extension must still be
// folded.
TEST(DosNames, SecondBytesAreNeverCaseFolded) {
  // 게 is 0x89 0x41 ('A'), 겨 is 0x89 0x61 ('a').
  EXPECT_FALSE(dos::DosNamesEqual("게.MOX"_jb, "겨.MOX"_jb));
  EXPECT_FALSE(dos::MatchesPattern("게.*"_jb, "겨.MOX"_jb));
  EXPECT_TRUE(dos::DosNamesEqual("게.mox"_jb, "게.MOX"_jb));
}

TEST_F(Dos, HostNamesWithoutJohabFormAreShownEscapedAndOpenAgain) {
  cwd_.WriteFile("caf\xC3\xA9.txt", "accent");  // é has no Johab form
  cwd_.WriteFile("bad\xFF.txt", "raw byte");    // not UTF-8 at all
  const auto names = FindAll("*.TXT");
  // Written with escapes, café is caf%C3%A9, nine characters and one too many for a base name, so
  // it gets a short name. bad%FF has six and is shown as it is.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"CAF~1.TXT", "bad%FF.txt"}));  // café.txt is no 8.3 name
  EXPECT_EQ(ReadAll("CAF~1.TXT"), "accent");
  // The long escaped form is not listed but still opens the file.
  EXPECT_EQ(ReadAll("CAF%C3%A9.TXT"), "accent");
  EXPECT_EQ(ReadAll("bad%FF.txt"), "raw byte");
}

TEST_F(Dos, EveryShownNameOpensExactlyItsOwnFile) {
  // Each pair: a name that used to open another file, and that other file.
  const char* const names[] = {"a\\b.txt",
                               "b.txt",  // backslash
                               "\xE2\x82\xA9won.txt",
                               "won.txt",  // the won sign, Johab 5C
                               "%E2.txt",
                               "\xE2.txt",  // a literal escape, the byte
                               "%25.txt",
                               "%.txt",  // an escaped percent sign
                               "100%.txt",
                               "%5c.txt",
                               "A%C0",
                               "A\xC0"};  // an escape at the end
  // Each file holds its own host name, so what is read later tells which file was really opened.
  for (const char* name : names) cwd_.WriteFile(name, name);
  const auto shown = FindAll("*.*");
  ASSERT_EQ(shown.size(), std::size(names));
  std::set<std::string> opened;
  for (const auto& name : shown) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadAll(name);
    EXPECT_TRUE(opened.insert(bytes).second) << "opens the same file as another name";
    // The DOS form of the opened file's host name. If that is a valid 8.3 name, the listing must
    // have shown exactly it; otherwise a generated short name is expected.
    const std::string own = dos::HostNameToDos(bytes);
    if (dos::IsShortDosName(own))
      EXPECT_EQ(own, name) << "opens a file of another name";
    else
      EXPECT_TRUE(dos::IsShortDosName(name)) << "a long name is shown by a short one";
  }
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).count("100%.txt"), 1u)
      << "a percent sign that reads as no escape is shown as it is";
}

// The two codes must neither be refused nor fall together on one host name. Each file holds its
// own two bytes, so a mix-up shows when it is read back.
TEST_F(Dos, TypedNamesOfJohabCodesWithoutACharacterAreFilesOfTheirOwn) {
  // A vowel with a final and no initial, as typing English letters with
  // Hangul input on composes them ("ne" is [fill]ㅜㄷ, "hr" [fill]ㅗㄱ):
  // Unicode has no one character for either, only conjoining jamo.
  const std::string first = "\x86\x88.txt", second = "\x85\xA2.txt";
  // Confirms that text conversion needs three code points for this code, which is what makes it
  // unfit to become a single character in a file name.
  ASSERT_EQ(platform::johab::ToUtf8(first.substr(0, 2)), "\u115F\u116E\u11AE");
  ASSERT_EQ(platform::johab::ToUtf8(second.substr(0, 2)), "\u115F\u1169\u11A8");
  for (const std::string& name : {first, second}) {
    const int handle = dos::Create(name);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dos::Write(handle, name.data(), 2), 2);
    dos::Close(handle);
  }
  EXPECT_EQ(ReadAll(first), first.substr(0, 2));
  EXPECT_EQ(ReadAll(second), second.substr(0, 2));
  // Each is listed under a name that opens it again.
  const auto shown = FindAll("*.TXT");
  ASSERT_EQ(shown.size(), 2u);
  std::set<std::string> opened;
  // Two listed names that opened the same file would give the same bytes, and the second insert
  // would fail.
  for (const auto& name : shown) EXPECT_TRUE(opened.insert(ReadAll(name)).second) << name;
}

TEST(HostNames, JohabCodesKeepTheHostNamesTheyHad) {
  // Files already on the disk are found again: a syllable and a lone
  // initial are their character, a lone final its compatibility jamo, and a
  // code with no one character its own two bytes (not the conjoining jamo
  // text conversion writes for it).
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {{"\xD0\x65.TXT", "한.TXT"},
               {"\x88\x41.TXT", "ㄱ.TXT"},
               {"\x84\x42.TXT", "ㄱ.TXT"},
               {"\x86\x88.TXT", "\x86\x88.TXT"}};
  // The lone initial 88 41 and the lone final 84 42 both give ㄱ.TXT, so these two DOS names lead
  // to one host file.
  for (const Case& c : cases) EXPECT_EQ(dos::DosNameToHost(c.dos), c.host) << c.host;
}

TEST(DosPattern, MatchesAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.MOX", "ADDRESS.MOX", true},
      {"*.MOX", "address.mox", true},
      {"*.MOX", "ADDRESS.DBF", false},
      {"*.MOX", "MOX", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"NAME", "NAME", true},
      {"NAME", "NAME.TXT", false},
      {"NAME", "NAMES", false},
      {"????????.???", "A.B", true},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"????????.???", "ABCDEFGHI.TXT", false},
      {"A?C.*", "ABC.X", true},
      {"A?C.*", "AC.X", false},
      {"AB??.*", "AB.X", true},
      {"A*Z.TXT", "ABC.TXT", true},
      {"*.", "NOEXT", true},
      {"*.", "A.TXT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::MatchesPattern(c.pattern, c.name), c.matches)
        << c.pattern << " against " << c.name;
}

// The names of a directory are worked out together, because a short name depends on its
// neighbours: real 8.3 names keep theirs, and generated ones take the next free number. Spaces and
// extra dots are dropped and the last dot starts the extension, so archive.tar.gz becomes
// ARCHIV~1.GZ. A Hangul syllable takes two bytes: 회원명부 fills the eight exactly, and the longer
// name is cut to three syllables, six bytes, before ~1.
TEST(DosNames, LongHostNamesGetUniqueShortNames) {
  struct Case {
    // The numbers are given in the order of this list, so it has to be sorted to give the same
    // result every time.
    std::vector<std::string> host;  // sorted
    std::vector<std::string> dos;
  };
  const Case cases[] = {
      {{"DANS-KNAW__a.dbf", "DANS-KNAW__b.dbf", "PEOPLE.MOX", "people.txt"},
       {"DANS-K~1.DBF", "DANS-K~2.DBF", "PEOPLE.MOX", "people.txt"}},  // 8.3 names stay
      {{"DANS-K~1.DBF", "DANS-KNAW__a.dbf"}, {"DANS-K~1.DBF", "DANS-K~2.DBF"}},  // ~1 taken
      {{"a b.c", "archive.tar.gz", "noext_longname"}, {"AB~1.C", "ARCHIV~1.GZ", "NOEXT_~1"}},
      {{platform::johab::ToUtf8("회원명부.MOX"_jb), platform::johab::ToUtf8("회원명부목록.MOX"_jb)},
       {"회원명부.MOX"_jb, "회원명~1.MOX"_jb}},  // eight bytes fit; Hangul kept whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host.front());
    EXPECT_EQ(dos::DosNamesOfDirectory(c.host), c.dos);
  }
  // Ten names alike: the counter takes the base's room.
  std::vector<std::string> host;
  for (int i = 0; i < 10; ++i) host.push_back("longname" + std::to_string(i) + ".dbf");
  // ~10 takes three of the eight characters, so the base shrinks from six to five: LONGN.
  EXPECT_EQ(dos::DosNamesOfDirectory(host).back(), "LONGN~10.DBF");
}

TEST_F(Dos, ShortNamesAreStableAndOpenTheirFiles) {
  // Nine long names that share their first characters: each listing shows
  // the same nine distinct names, and each, typed in any case, opens its
  // own file; the long name typed in full opens it too.
  for (int i = 1; i <= 9; ++i)
    cwd_.WriteFile("DANS-KNAW__dataset_" + std::to_string(i) + ".dbf", std::to_string(i));
  const auto shown = FindAll("*.DBF");
  ASSERT_EQ(shown.size(), 9u);
  // The wider pattern must not change the numbering, or a name taken from one listing would open
  // another file after the next.
  EXPECT_EQ(FindAll("*.*"), shown) << "the same names every time";
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "DANS-K~" + std::to_string(i) + ".DBF";
    // The list is in the order of the host names, so entry i - 1 is dataset i and carries the
    // number i.
    EXPECT_EQ(shown[static_cast<std::size_t>(i - 1)], name);
    EXPECT_EQ(ReadAll(name), std::to_string(i));
    EXPECT_EQ(ReadAll("dans-k~" + std::to_string(i) + ".dbf"), std::to_string(i));
  }
  EXPECT_EQ(ReadAll("DANS-KNAW__DATASET_3.DBF"), "3");
}

TEST_F(Dos, FindHonoursAttributes) {
  cwd_.WriteFile("plain.txt", "1");
  cwd_.WriteFile(".hidden.txt", "2");
  cwd_.WriteFile("locked.txt", "3");
  std::filesystem::create_directory(cwd_.path() + "/folder");
  ::chmod((cwd_.path() + "/locked.txt").c_str(), 0444);

  // The attribute argument adds kinds of entries to the plain files and does not filter by them.
  // Read-only files are listed without being asked for; hidden files and directories are not.
  EXPECT_EQ(FindAll("*.*"), (std::vector<std::string>{"locked.txt", "plain.txt"}));
  EXPECT_EQ(FindAll("*.*", dos::kAttrHidden),
            (std::vector<std::string>{"HIDDEN~1.TXT", "locked.txt", "plain.txt"}));
  EXPECT_EQ(FindAll("*.*", dos::kAttrDirectory),
            (std::vector<std::string>{"folder", "locked.txt", "plain.txt"}));

  dos::FindData data;
  ASSERT_TRUE(dos::FindFirst("LOCKED.TXT", 0, data));
  EXPECT_EQ(data.attributes & dos::kAttrReadOnly, dos::kAttrReadOnly);
  EXPECT_EQ(data.size, 1u);
  ASSERT_TRUE(dos::FindFirst("folder", dos::kAttrDirectory, data));
  // An exact comparison: a directory carries no other attribute bit.
  EXPECT_EQ(data.attributes, dos::kAttrDirectory);
}

TEST_F(Dos, SubdirectoriesListDotEntries) {
  cwd_.WriteFile("sub/a.mox", "");
  // The dot entries come with the directories, so they are listed only when kAttrDirectory is
  // asked for.
  EXPECT_EQ(FindAll("SUB\\*.*", dos::kAttrDirectory),
            (std::vector<std::string>{".", "..", "a.mox"}));
  EXPECT_EQ(FindAll("\\*.*", dos::kAttrDirectory), std::vector<std::string>{"sub"})
      << "no dot entries in a root";
}

TEST_F(Dos, NoPathLeavesItsDrive) {
  // The file that would appear beside the drive's root if one of the paths were followed upwards.
  const std::filesystem::path outside =
      std::filesystem::path(cwd_.path()).parent_path() / "modaon-outside.txt";
  cwd_.WriteFile("sub/x.txt", "");
  for (const char* path :
       {"..\\modaon-outside.txt", "\\..\\modaon-outside.txt", "sub\\..\\..\\modaon-outside.txt",
        "C:..\\modaon-outside.txt", "../modaon-outside.txt"}) {
    EXPECT_LT(dos::Create(path), 0) << path;
    EXPECT_FALSE(dos::HostPath(path)) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  // The current directory is the root, which has no parent to go to; the failed change must leave
  // it where it was.
  EXPECT_EQ(dos::ChangeDirectory(".."), -1);
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\");
  // Going down and up again stays inside.
  EXPECT_EQ(*dos::HostPath("sub\\..\\x.txt"), cwd_.path() + "/x.txt");
}

TEST_F(Dos, NamesThatAreNoHostNamesOfTheirOwnAreRefused) {
  cwd_.WriteFile("sub/x.txt", "");
  // From within sub a plain \"..\" would be allowed, so a refusal here is due to the stray byte
  // and not to leaving the drive.
  ASSERT_EQ(dos::ChangeDirectory("sub"), 0);
  // A last lone lead byte would be dropped, leaving "..": the parent of the drive.
  for (const auto& path :
       {std::string("..\x80"), std::string("\\sub\\..\x80"), std::string("x\0.txt", 6)}) {
    // The last path is built with its length, which keeps the zero byte inside the string. Passed
    // on as a C string it would end there and name the file x.
    EXPECT_LT(dos::Create(path), 0);
    EXPECT_FALSE(dos::HostPath(path));
    EXPECT_EQ(dos::ChangeDirectory(path), -1);
  }
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\sub");
}

TEST_F(Dos, SymlinksOutOfTheDriveAreNotThere) {
  namespace fs = std::filesystem;
  // Its name begins with the whole path of the drive's directory, so a plain comparison of
  // prefixes would take it for a path inside.
  const std::string outside = cwd_.path() + ".outside";  // beside the drive's directory
  fs::create_directories(outside + "/dir");
  std::ofstream(outside + "/secret.txt") << "secret";
  fs::create_symlink(outside + "/secret.txt", cwd_.path() + "/out.txt");
  fs::create_symlink(outside + "/dir", cwd_.path() + "/outdir");
  // The target does not exist. Creating a file through this link would make new.txt outside the
  // drive, which is checked below.
  fs::create_symlink(outside + "/new.txt", cwd_.path() + "/dangling.txt");
  // A relative link, which has to be judged from the directory it lies in.
  fs::create_symlink("../" + fs::path(outside).filename().string(), cwd_.path() + "/up");
  cwd_.WriteFile("inside.txt", "inside");
  fs::create_symlink("inside.txt", cwd_.path() + "/in.txt");
  for (const char* path : {"out.txt", "OUTDIR\\x.txt", "dangling.txt", "up\\secret.txt"}) {
    EXPECT_LT(dos::Open(path, dos::kReadOnly), 0) << path;
    EXPECT_LT(dos::Create(path), 0) << path;
    EXPECT_FALSE(dos::HostPath(path)) << path;
  }
  EXPECT_EQ(dos::ChangeDirectory("outdir"), -1);
  EXPECT_EQ(dos::ChangeDirectory("up"), -1);
  EXPECT_FALSE(fs::exists(outside + "/new.txt"));
  EXPECT_FALSE(fs::exists(outside + "/dir/x.txt"));
  EXPECT_EQ(ReadAll("in.txt"), "inside") << "a link that stays inside works";
  // Links that lead out are left out of listings too, even when directories are asked for; the
  // link that stays inside is listed like a file.
  EXPECT_EQ(FindAll("*.*", dos::kAttrDirectory),
            (std::vector<std::string>{"in.txt", "inside.txt"}));
  std::ifstream secret(outside + "/secret.txt");
  std::string kept;
  // The contents are read before the directory is removed, and compared only after the clean-up.
  std::getline(secret, kept);
  fs::remove_all(outside);
  EXPECT_EQ(kept, "secret");
}

TEST_F(Dos, APathWhoseWayCannotBeFollowedIsNotBeneathTheDrive) {
  namespace fs = std::filesystem;
  cwd_.WriteFile("afile", "plain");
  cwd_.WriteFile("dir/in.txt", "");
  fs::create_symlink("dir", cwd_.path() + "/link");
  const struct {
    const char* path;
    bool beneath;
  } cases[] = {
      {"dir/in.txt", true},
      {"dir/new.txt", true},  // not there yet: nothing on the way leads out
      {"link/in.txt", true},
      {"afile", true},
      {"afile/x", false},  // below a plain file: the way cannot be read
  };
  // StaysBeneath is asked with host paths here. A missing last part still counts as beneath, but a
  // way that cannot be followed counts as outside, so doubt leads to refusal.
  for (const auto& c : cases)
    EXPECT_EQ(dos::StaysBeneath(cwd_.path(), cwd_.path() + "/" + c.path), c.beneath) << c.path;
  EXPECT_FALSE(dos::HostPath("afile\\x"));
}

TEST_F(Dos, ChangeDirectoryMakesPathsRelativeToIt) {
  cwd_.WriteFile("Work/Inner/file.txt", "deep");
  EXPECT_EQ(dos::ChangeDirectory("work\\inner"), 0);
  // The path is reported as the directories are spelt on the host, not as it was typed.
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\Work\\Inner");
  EXPECT_EQ(ReadAll("FILE.TXT"), "deep");
  EXPECT_EQ(dos::ChangeDirectory(".."), 0);
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\Work");
  EXPECT_EQ(dos::ChangeDirectory("nowhere"), -1);
  // A failed change keeps the previous directory.
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\Work");
  EXPECT_EQ(dos::ChangeDirectory("\\"), 0);
  EXPECT_EQ(dos::GetCurrentDirectory(dos::kDriveC), "\\");
}

TEST_F(Dos, RenameRefusesAnExistingTarget) {
  cwd_.WriteFile("a.mox", "A");
  cwd_.WriteFile("b.bak", "B");
  EXPECT_FALSE(dos::Rename("A.MOX", "B.BAK"));
  // The target has to be deleted first; DOS rename does not replace a file, unlike the host's
  // rename.
  EXPECT_TRUE(dos::Delete("B.BAK"));
  EXPECT_TRUE(dos::Rename("A.MOX", "B.BAK"));
  EXPECT_EQ(cwd_.ReadFile("B.BAK"), "A");
  EXPECT_FALSE(dos::Exists("A.MOX"));
  EXPECT_FALSE(dos::Delete("A.MOX"));
}

TEST_F(Dos, TracesOpenedFiles) {
  cwd_.WriteFile("자료/명단.mox", "x");
  const int handle = dos::Open("자료\\명단.MOX"_jb, dos::kReadWrite);
  ASSERT_GE(handle, 0);
  // The trace has the full path in UTF-8 with the extension as the host spells it, .mox, although
  // .MOX was asked for.
  EXPECT_EQ(harness::TraceLines(), std::vector<std::string>{"open C:\\자료\\명단.mox"});
}

// Drive A: without a disk: the handler is asked until it gives up or the
// disk is there.
int g_handler_calls = 0;
// The handlers receive only the drive number, so tests pass them their settings through these
// globals and must set the ones they use before each run.
int g_retries_before_fail = 0;
std::string g_disk;

int FailAfterRetries(int drive) {
  EXPECT_EQ(drive, dos::kDriveA);
  // Counts first and then compares: with two retries allowed, calls 1 and 2 return kRetry and call
  // 3 returns kFail. Every later call fails at once until the counter is reset.
  return ++g_handler_calls > g_retries_before_fail ? dos::kFail : dos::kRetry;
}

int InsertDiskThenRetry(int drive) {
  ++g_handler_calls;
  // The drive must be mapped before kRetry is returned, because the repeated attempt looks at the
  // mapping again.
  dos::MapDrive(drive, g_disk);
  return dos::kRetry;
}

TEST_F(Dos, NotReadyDriveAsksTheHandlerUntilFail) {
  dos::MapDrive(dos::kDriveA, std::nullopt);
  g_handler_calls = 0;
  g_retries_before_fail = 2;
  dos::SetCriticalErrorHandler(FailAfterRetries);
  EXPECT_LT(dos::Open("A:\\DATA.MOX", dos::kReadOnly), 0);
  // Two retries and the call that gave up.
  EXPECT_EQ(g_handler_calls, 3);
  EXPECT_FALSE(dos::VerifyFloppy(dos::kDriveA));
  EXPECT_EQ(dos::FreeDiskSpace(dos::kDriveA), -1);
  EXPECT_GT(dos::FreeDiskSpace(dos::kDriveC), 0);
}

TEST_F(Dos, NotReadyDriveWorksOnceTheDiskIsIn) {
  g_disk = cwd_.path() + "/floppy";
  std::filesystem::create_directory(g_disk);
  cwd_.WriteFile("floppy/DATA.MOX", "on the disk");
  // A mapping to a directory that does not exist also counts as a drive without its disk.
  dos::MapDrive(dos::kDriveA, g_disk + "/not-yet");
  g_handler_calls = 0;
  dos::SetCriticalErrorHandler(InsertDiskThenRetry);
  EXPECT_EQ(ReadAll("a:data.mox"), "on the disk");
  // One call is enough, as the first retry already finds the new mapping.
  EXPECT_EQ(g_handler_calls, 1);
}

TEST_F(Dos, NoHandlerMeansFail) {
  dos::MapDrive(dos::kDriveB, std::nullopt);
  // The reset in SetUp leaves no handler installed, so the call fails at once instead of asking.
  EXPECT_LT(dos::Create("B:NEW.MOX"), 0);
  dos::SelectDrive(dos::kDriveB);
  EXPECT_EQ(dos::GetCurrentDrive(), dos::kDriveB) << "DOS selects a drive without a disk";
  // Drives are numbered from A: as 0, so 7 would be H:.
  dos::SelectDrive(7);
  EXPECT_EQ(dos::GetCurrentDrive(), dos::kDriveB) << "no such drive: the current one stays";
}

TEST_F(Dos, UnmappedHardDrivesDoNotExist) {
  static int asked = 0;
  // Set again because the static keeps its value if the test is repeated in the same process. The
  // handler below can use it without a capture.
  asked = 0;
  dos::SetCriticalErrorHandler([](int) {
    ++asked;
    return dos::kFail;
  });
  // An unmapped floppy drive is a drive without a disk, but an unmapped hard drive is not there at
  // all: it cannot be selected, and opening a file on it fails without asking the handler.
  for (const int drive : {dos::kDriveD, dos::kDriveE}) {
    SCOPED_TRACE(drive);
    dos::MapDrive(drive, std::nullopt);
    EXPECT_FALSE(dos::DriveExists(drive));
    dos::SelectDrive(drive);
    EXPECT_EQ(dos::GetCurrentDrive(), dos::kDriveC) << "choosing it keeps the current drive";
    const std::string path = std::string(1, static_cast<char>('A' + drive)) + ":DATA.MOX";
    EXPECT_LT(dos::Open(path, dos::kReadOnly), 0);
    EXPECT_LT(dos::Create(path), 0);
  }
  EXPECT_EQ(asked, 0) << "no drive error box for a drive that is not there";
  // Mapped to a directory that is missing, D: is a drive without its disk.
  dos::MapDrive(dos::kDriveD, cwd_.path() + "/missing");
  dos::SelectDrive(dos::kDriveD);
  EXPECT_EQ(dos::GetCurrentDrive(), dos::kDriveD);
  EXPECT_LT(dos::Open("D:DATA.MOX", dos::kReadOnly), 0);
  EXPECT_EQ(asked, 1);
}

}  // namespace
