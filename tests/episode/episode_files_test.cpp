// Reading an episode: a folder and a zip file give the same files, and every episode that
// could read outside itself or lie about its sizes is refused, whole, before anything of
// it is used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "episode/episode.h"
#include "support/small_episode.h"

namespace {

// One attempt to open an episode, with its outcome. The destructor releases the files whether or
// not the opening succeeded, so a test may leave early through an ASSERT without leaking them.
struct Read {
  int ok = 0;
  EpisodeRefusal why;
  std::unique_ptr<Episode> episode = std::make_unique<Episode>();
  ~Read() { release_episode_files(&episode->files); }
};

void read(const std::string& path, Read& r) {
  r.ok = open_episode(path.c_str(), r.episode.get(), &r.why);
}

// The user's data directory at dir/murov for as long as it lives.
class UserDataHome {
 public:
  // The old value is copied into old_ before the variable is set, because changing the environment
  // may invalidate the pointer getenv returned. had_ tells a variable that was unset from one that
  // was set but empty.
  explicit UserDataHome(const std::string& dir) {
    const char* was = std::getenv(NAME);
    had_ = was != nullptr;
    if (had_) old_ = was;
    set(dir.c_str());
  }
  // Puts back the old value, or removes the variable if there was none, so later tests in the same
  // process see the environment they would have seen anyway.
  ~UserDataHome() { had_ ? set(old_.c_str()) : set(nullptr); }
  UserDataHome(const UserDataHome&) = delete;
  UserDataHome& operator=(const UserDataHome&) = delete;

 private:
#if defined(_WIN32)
  static constexpr const char* NAME = "APPDATA";
  // On Windows, giving _putenv_s an empty string removes the variable, which is what a null value
  // asks for.
  static void set(const char* value) { _putenv_s(NAME, value != nullptr ? value : ""); }
#else
  static constexpr const char* NAME = "XDG_DATA_HOME";
  static void set(const char* value) { value != nullptr ? setenv(NAME, value, 1) : unsetenv(NAME); }
#endif
  bool had_ = false;
  std::string old_;
};

// Copies the files into a map by name, so two episodes compare equal whatever order their files
// were read in. Each string is built from pointer and size, which keeps zero bytes inside a file.
EpisodeFileMap files_of(const EpisodeFiles& files) {
  EpisodeFileMap out;
  for (uint32_t i = 0; i < files.count; ++i) {
    out[files.files[i].name] =
        std::string(reinterpret_cast<const char*>(files.files[i].data), files.files[i].size);
  }
  return out;
}

}  // namespace

TEST(EpisodeFiles, AFolderAndAZipFileGiveTheSameFilesAndManifest) {
  TempDir dir;
  const EpisodeFileMap files = small_episode();
  write_files("folder", files);
  // A folder entry, a stored file and deflated ones, as zip tools write them.
  std::vector<ZipEntry> entries = {ZipEntry{"sounds/", "", 0, 0, 0, 040755}};
  // One file is stored and the others are deflated, so both ways of packing are read in a single
  // archive.
  for (const auto& [name, bytes] : files) {
    entries.push_back(name == "a.dat" ? stored_entry(name, bytes) : deflated_entry(name, bytes));
  }
  write_file("small.zip", zip_file(entries));
  for (const char* path : {"folder", "small.zip"}) {
    Read r;
    read(path, r);
    ASSERT_TRUE(r.ok) << path << ": " << r.why.file << ": " << r.why.reason;
    // Comparing the whole map also shows that the folder entry "sounds/" is not reported as a
    // file: it would be an extra key.
    EXPECT_EQ(files_of(r.episode->files), files) << path;
    EXPECT_STREQ(r.episode->manifest.name, "Малый эпизод");
    EXPECT_STREQ(r.episode->manifest.author, "Tests");
    EXPECT_STREQ(r.episode->manifest.version, "1.0");
    EXPECT_STREQ(r.episode->manifest.start, "a.dat");
    EXPECT_STREQ(r.episode->manifest.description, "Two rooms.");
  }
}

TEST(EpisodeFiles, EveryBadZipIsRefusedWithItsFileAndReason) {
  const EpisodeFileMap good = small_episode();
  // Builds a zip of the good episode followed by the given entries, so the added entries are the
  // only thing that can be wrong with it. It also makes the duplicate case work: the good files
  // already include a.dat, and adding another gives two entries of that name.
  auto with = [&](std::vector<ZipEntry> more) {
    std::vector<ZipEntry> entries;
    for (const auto& [name, bytes] : good) entries.push_back(deflated_entry(name, bytes));
    for (ZipEntry& e : more) entries.push_back(std::move(e));
    return zip_file(entries);
  };
  const std::string hundred(100, 'x');
  ZipEntry larger = deflated_entry("big.dat", std::string(1000, 'y'));
  larger.size = 10;  // says 10, inflates to 1000
  ZipEntry smaller = deflated_entry("small.dat", std::string(10, 'y'));
  // The opposite lie: the header says 1000 bytes and the data inflates to 10.
  smaller.size = 1000;
  ZipEntry link = stored_entry("sounds/link.wav", "../../etc/passwd");
  // 0120777 is the Unix mode of a symbolic link with all permissions. A link's entry holds its
  // target as its data, here a path outside the episode.
  link.unix_mode = 0120777;
  std::vector<ZipEntry> many;
  // The good files count towards the limit too, so only the remainder is added: 4097 entries in
  // all, one more than the 4,096 allowed.
  for (int i = 0; i < 4097 - static_cast<int>(good.size()); ++i) {
    many.push_back(stored_entry("f" + std::to_string(i), ""));
  }
  // Each file of 15 MB is under the 16 MB limit for one file, so only the sum can refuse them.
  // Four make 60 MB and still fit in 64; the fifth brings 75, which is why the case expects z4 to
  // be named.
  std::vector<ZipEntry> five_of_15;
  for (int i = 0; i < 5; ++i) {
    five_of_15.push_back(zeros_entry("z" + std::to_string(i), 15, 15u << 20, 0));
  }
  // A single file of 17 MB is over the limit for one file but well under the 64 MB total, so the
  // two limits are tested apart.
  ZipEntry seventeen = zeros_entry("huge.bin", 17, 17u << 20, 0);
  // A gigabyte of zeros: once with headers that say so, once saying 1000 bytes.
  ZipEntry bomb = zeros_entry("bomb.bin", 1024, 1u << 30, 0);
  // The claimed 1000 bytes pass both size limits, so this bomb can be noticed only while it
  // inflates, when the output outgrows its header. The honest bomb is refused for its stated size.
  ZipEntry hidden_bomb = zeros_entry("hidden.bin", 1024, 1000, 0);
  struct Case {
    const char* what;
    std::string zip;
    const char* file;
    const char* reason;
  };
  // The file column holds the entry at fault, or bad.zip when the archive as a whole is refused,
  // as for too many entries, a repeated name or data that is no zip. The last case keeps only the
  // first 300 bytes, losing the directory that a zip file has at its end.
  const Case cases[] = {
      {"a .. part", with({stored_entry("../evil.dat", hundred)}), "../evil.dat", "leads out"},
      {"a .. part inside", with({stored_entry("sounds/../../x.wav", hundred)}),
       "sounds/../../x.wav", "leads out"},
      {"an absolute name", with({stored_entry("/etc/x.dat", hundred)}), "/etc/x.dat", "absolute"},
      {"a drive letter", with({stored_entry("C:x.dat", hundred)}), "C:x.dat", "drive letter"},
      {"a backslash", with({stored_entry("sounds\\x.wav", hundred)}), "sounds\\x.wav", "backslash"},
      {"a link", with({link}), "sounds/link.wav", "a link"},
      {"a size that says less", with({larger}), "big.dat", "larger than the size its header"},
      {"a size that says more", with({smaller}), "small.dat", "smaller than the size its header"},
      {"4,097 entries", with(many), "bad.zip", "more than 4,096"},
      {"75 MB in all", with(five_of_15), "z4", "more than the 64 MB"},
      {"17 MB in one file", with({seventeen}), "huge.bin", "more than the 16 MB"},
      {"a bomb of 1 GB", with({bomb}), "bomb.bin", "more than the 16 MB"},
      {"a bomb of 1 GB that says 1000 bytes", with({hidden_bomb}), "hidden.bin",
       "larger than the size its header"},
      {"two files of one name", with({stored_entry("a.dat", hundred)}), "bad.zip",
       "two entries of one name"},
      {"no zip at all", std::string(500, 'Z'), "bad.zip", "not a zip file"},
      {"a zip cut short", with({}).substr(0, 300), "bad.zip", "not a zip file"},
  };
  for (const Case& c : cases) {
    // A new directory for each case means bad.zip is the only thing in it, which the count of 1 at
    // the end of the loop relies on.
    TempDir dir;
    write_file("bad.zip", c.zip);
    Read r;
    read("bad.zip", r);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_STREQ(r.why.file, c.file) << c.what << ": " << r.why.reason;
    // The file must match exactly, but the reason only has to contain the expected words, so the
    // rest of its wording can change freely.
    EXPECT_NE(std::strstr(r.why.reason, c.reason), nullptr) << c.what << ": " << r.why.reason;
    // A refusal must leave no files and no memory block behind, even when the good entries ahead
    // of the bad one could have been read.
    EXPECT_EQ(r.episode->files.count, 0u) << c.what;
    EXPECT_EQ(r.episode->files.block, nullptr) << c.what;
    // Nothing was unpacked or written beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << c.what;
  }
}

// A fault in the manifest is reported against episode.ini, but a start level that is absent is
// reported under its own name, since the manifest itself parses.
TEST(EpisodeFiles, AnEpisodeWithoutItsManifestOrStartLevelIsRefused) {
  struct Case {
    const char* what;
    std::string manifest;  // "" for none
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"no episode.ini", "", "episode.ini", "has no episode.ini"},
      {"no author", "name=x\nversion=1\nstart=a.dat\n", "episode.ini", "the key author is missing"},
      {"an empty version", "name=x\nauthor=y\nversion=\nstart=a.dat\n", "episode.ini",
       "the key version is empty"},
      {"a start level not there", "name=x\nauthor=y\nversion=1\nstart=c.dat\n", "c.dat",
       "the start level c.dat is not in the episode"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EpisodeFileMap files = small_episode();
    // The good manifest is always taken out first; the case's own text replaces it only when there
    // is one.
    files.erase("episode.ini");
    if (!c.manifest.empty()) files["episode.ini"] = c.manifest;
    write_files("e", files);
    Read r;
    read("e", r);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_STREQ(r.why.file, c.file) << c.what;
    EXPECT_NE(std::strstr(r.why.reason, c.reason), nullptr) << c.what << ": " << r.why.reason;
  }
}

#if !defined(_WIN32)
TEST(EpisodeFiles, AFolderMayLinkInsideItselfButNeverOutside) {
  TempDir dir;
  write_files("e", small_episode());
  write_file("secret.dat", "outside");
  // A relative target is resolved from the folder the link is in, so hum.wav here means
  // e/sounds/hum.wav, inside the episode.
  std::filesystem::create_symlink("hum.wav", "e/sounds/again.wav");
  Read inside;
  read("e", inside);
  ASSERT_TRUE(inside.ok) << inside.why.file << ": " << inside.why.reason;
  const PlatformMountedFile* again = find_episode_file(inside.episode->files, "sounds/again.wav");
  ASSERT_NE(again, nullptr);
  // The size is that of the linked file, which shows the link was followed and not read as a short
  // file holding its target's name.
  EXPECT_EQ(again->size, small_episode()["sounds/hum.wav"].size());

  struct Case {
    const char* link;
    const char* target;
    const char* reason;
  };
  // The targets leave the episode by a relative path, by an absolute path and through a folder
  // link to the parent; the last one stays inside but does not exist.
  const Case cases[] = {
      {"e/out.dat", "../secret.dat", "points outside"},
      {"e/sounds/abs.wav", "/etc/hostname", "points outside"},
      {"e/up", "..", "points outside"},
      {"e/nothing.dat", "missing.dat", "points at nothing"},
  };
  for (const Case& c : cases) {
    std::filesystem::create_symlink(c.target, c.link);
    Read r;
    read("e", r);
    EXPECT_FALSE(r.ok) << c.link;
    // Refusals name files relative to the episode, so the two characters of "e/" are skipped.
    EXPECT_STREQ(r.why.file, c.link + 2) << c.link;
    EXPECT_NE(std::strstr(r.why.reason, c.reason), nullptr) << c.link << ": " << r.why.reason;
    // Removes the link itself, not its target. A link left behind would make the next case fail
    // for the wrong reason.
    std::filesystem::remove(c.link);
  }
  // On these systems a backslash is an ordinary character, so this makes one file in e whose name
  // contains it. On Windows it would separate folder and file, one reason the test is not built
  // there.
  write_file("e/sounds\\x.wav", "named with a backslash");
  Read backslash;
  read("e", backslash);
  EXPECT_FALSE(backslash.ok);
  EXPECT_NE(std::strstr(backslash.why.reason, "backslash"), nullptr) << backslash.why.reason;
}
#endif

// Two dots are refused only when they are a whole part of the path: "a/.." leads out, while
// "a..b.dat" and "..x/y" are plain names. A drive letter is refused with or without a slash after
// it, so "c:a" fails as "Z:/a" does.
TEST(EpisodeNames, OnlyNamesThatStayInsideTheEpisodePass) {
  struct Case {
    const char* name;
    const char* problem;  // a word of the problem; nullptr: the name passes
  };
  const Case cases[] = {
      {"map.dat", nullptr},
      {"sounds/hum.wav", nullptr},
      {"a..b.dat", nullptr},
      {"..x/y", nullptr},
      {"", "empty"},
      {"..", "leads out"},
      {"a/../b", "leads out"},
      {"a/..", "leads out"},
      {"/a", "absolute"},
      {"c:a", "drive letter"},
      {"Z:/a", "drive letter"},
      {"a\\b", "backslash"},
      {"\\a", "backslash"},
  };
  for (const Case& c : cases) {
    const char* problem = episode_name_problem(c.name);
    if (c.problem == nullptr) {
      // The message is evaluated only when the check fails, and then problem is not null, so
      // printing it is well defined.
      EXPECT_EQ(problem, nullptr) << c.name << ": " << problem;
    } else {
      ASSERT_NE(problem, nullptr) << c.name;
      EXPECT_NE(std::strstr(problem, c.problem), nullptr) << c.name << ": " << problem;
    }
  }
  // The longest name that passes has 255 bytes; one more is refused.
  EXPECT_NE(episode_name_problem(std::string(256, 'a').c_str()), nullptr);
  EXPECT_EQ(episode_name_problem(std::string(255, 'a').c_str()), nullptr);
}

TEST(EpisodeManifest, KeysAreTakenAsWrittenAndFaultsNamedByLine) {
  struct Case {
    const char* text;
    const char* reason;  // nullptr: parses
  };
  const char* base = "name=N\nauthor=A\nversion=1\nstart=s.dat\n";
  // The three bytes are the UTF-8 byte order mark, which must not become part of the first key.
  // The string is a named variable because the table below keeps only a pointer into it.
  const std::string with_bom = std::string("\xEF\xBB\xBF") + base;
  // The passing cases show what is tolerated: comments, blank lines, spaces around keys and
  // values, a carriage return before the newline, and an unknown key. A faulty line is named by
  // its number counted from 1, and a repeated key by its second line. A missing key has no line to
  // name. The long version has 33 digits against a limit of 31 bytes.
  const Case cases[] = {
      {"name=N\nauthor=A\nversion=1\nstart=s.dat\n", nullptr},
      {"  # comment\n\nname = N \r\nauthor=A\nversion=1\nstart=s.dat\nfuture.key=x\n", nullptr},
      {with_bom.c_str(), nullptr},
      {"name=N\nauthor=A\nversion=1\nstart=s.dat\nmusic.s.dat=music/a.ogg\n", nullptr},
      {"name=N\nname=M\nauthor=A\nversion=1\nstart=s.dat\n", "line 2: name is given twice"},
      {"name=N\nauthor A\nversion=1\nstart=s.dat\n", "line 2: it is not key=value"},
      {"=x\nname=N\nauthor=A\nversion=1\nstart=s.dat\n", "line 1: a value without a key"},
      {"name=N\nauthor=\xFF\nversion=1\nstart=s.dat\n", "line 2: byte 0xFF is not UTF-8"},
      {"name=N\x01\nauthor=A\nversion=1\nstart=s.dat\n", "line 1: control character 0x01"},
      {"name=N\nauthor=A\nstart=s.dat\n", "the key version is missing"},
      {"name=N\nauthor=A\nversion=123456789012345678901234567890123\nstart=s.dat\n",
       "line 3: version is longer than 31 bytes"},
      {"name=N\nauthor=A\nversion=1\nstart=s.dat\nmusic.s.dat=../a.ogg\n", "leads out"},
  };
  for (const Case& c : cases) {
    EpisodeManifest m;
    EpisodeRefusal why;
    const int ok = parse_episode_manifest(reinterpret_cast<const uint8_t*>(c.text),
                                          static_cast<uint32_t>(std::strlen(c.text)), &m, &why);
    if (c.reason == nullptr) {
      EXPECT_TRUE(ok) << c.text << ": " << why.reason;
      // The value is exactly "N" even where the text has "name = N \r", so the surrounding spaces
      // and the carriage return are gone.
      EXPECT_STREQ(m.name, "N");
      EXPECT_STREQ(m.start, "s.dat");
    } else {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_STREQ(why.file, "episode.ini");
      EXPECT_NE(std::strstr(why.reason, c.reason), nullptr) << c.text << ": " << why.reason;
    }
  }
  EpisodeManifest m;
  EpisodeRefusal why;
  const char* music = "name=N\nauthor=A\nversion=1\nstart=s.dat\nmusic.s.dat = music/a.ogg\n";
  ASSERT_TRUE(parse_episode_manifest(reinterpret_cast<const uint8_t*>(music),
                                     static_cast<uint32_t>(std::strlen(music)), &m, &why));
  ASSERT_EQ(m.music_count, 1u);
  // Everything after "music." is the level's name, including its own dot: music.s.dat gives s.dat.
  EXPECT_STREQ(m.music[0].level, "s.dat");
  EXPECT_STREQ(m.music[0].file, "music/a.ogg");
}

// The two folders hold four episodes under three names, since small.zip and the folder small both
// count as "small"; notes.txt is passed over. The broken episode is still listed, with its reason
// in place of its texts.
TEST(InstalledEpisodes, EveryEpisodeOfBothFoldersIsListedWithItsTextsOrItsReason) {
  TempDir dir;
  const EpisodeFileMap files = small_episode();
  // The user's data directory, and the game's (the current directory in a build tree).
  std::filesystem::create_directories("user/murov/episodes");
  write_file("user/murov/episodes/small.zip", episode_zip(files));
  EpisodeFileMap broken = files;
  broken.erase("episode.ini");
  write_files("user/murov/episodes/broken", broken);
  write_file("user/murov/episodes/notes.txt", "not an episode");
  write_files("episodes/small", files);  // the same name again: the user's comes first
  EpisodeFileMap other = files;
  other["episode.ini"] = "name=Other\nauthor=Someone\nversion=2\nstart=a.dat\n";
  write_files("episodes/other", other);
  // The path is made absolute, so it does not depend on the current directory when the variable is
  // read.
  const std::string user = (std::filesystem::current_path() / "user").string();
  // Declared after dir, so it is destroyed first and the variable is restored before the directory
  // it points into goes away.
  UserDataHome home(user);
  std::map<std::string, InstalledEpisode> found;
  // The callback is a plain function pointer, so the lambda can capture nothing and reaches the
  // map through the context pointer. It stores a copy of each entry for the checks that follow the
  // call.
  const uint32_t listed = list_installed_episodes(
      [](const InstalledEpisode& e, void* context) {
        (*static_cast<std::map<std::string, InstalledEpisode>*>(context))[e.name] = e;
      },
      &found);
  EXPECT_EQ(listed, 3u);
  // The map would merge two entries of one name, so the returned count and the map's size are both
  // checked. The size must be right before the lookups below, because operator[] quietly adds an
  // empty entry for a name that is absent.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_TRUE(found["small"].usable);
  EXPECT_STREQ(found["small"].manifest.name, "Малый эпизод");
  EXPECT_STREQ(found["small"].manifest.description, "Two rooms.");
  EXPECT_NE(std::string(found["small"].path).find("small.zip"), std::string::npos);
  EXPECT_TRUE(found["other"].usable);
  EXPECT_STREQ(found["other"].manifest.author, "Someone");
  EXPECT_FALSE(found["broken"].usable);
  EXPECT_NE(std::strstr(found["broken"].refusal.reason, "no episode.ini"), nullptr);
  // --episode takes the same names.
  char path[PLATFORM_DIR_SIZE];
  ASSERT_TRUE(locate_episode("small", path, sizeof path));
  // Both folders have a "small"; the path must be the one under the user's directory, the same
  // choice the listing made.
  EXPECT_NE(std::string(path).find("user"), std::string::npos) << path;
  ASSERT_TRUE(locate_episode("other", path, sizeof path));
  EXPECT_FALSE(locate_episode("nowhere", path, sizeof path));
  EXPECT_FALSE(locate_episode("../user", path, sizeof path) &&
               std::string(path).find("episodes") != std::string::npos);
}
