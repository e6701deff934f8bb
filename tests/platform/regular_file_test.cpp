/*
 * Checks that requireRegularFile accepts a plain file and a symlink to one, but rejects a missing
 * path, a directory, a FIFO and a device with a FileNotFound-kind error whose text names the path.
 * It then checks that doSHAOnFile returns false on a FIFO or a device, with that same text,
 * instead of blocking.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/hash.h"
#include "temp_dir.h"

namespace kdm {

TEST(RegularFile, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  const std::string file = dir.file("a.txt"), link = dir.file("link"), fifo = dir.file("fifo");
  std::ofstream(file) << "abc";
  std::filesystem::create_symlink(file, link);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct {
    std::string path, text;  // empty text: accepted
  } cases[] = {
      {file, ""},
      {link, ""},
      {dir.file("missing"), "Datoteka nije pronađena: " + dir.file("missing")},
      {dir.path(), dir.path() + " je mapa, a ne obična datoteka"},
      {fifo, fifo + " je imenovana cijev (FIFO), a ne obična datoteka"},
      {"/dev/zero", "/dev/zero je uređaj, a ne obična datoteka"},
  };
  for (const auto& c : cases) {
    Error e = requireRegularFile(c.path);
    EXPECT_EQ(e.text, c.text) << c.path;
    // The kind is checked only on failures; an accepted path gives an error that tests false and
    // has empty text.
    if (e) EXPECT_EQ(e.kind(), ErrorCode::FileNotFound) << c.path;
  }
  // Hashing a FIFO or a device ends at once instead of waiting or reading forever.
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    std::string error;
    EXPECT_FALSE(doSHAOnFile(path, &error)) << path;
    EXPECT_EQ(error, requireRegularFile(path).text);
  }
}

}  // namespace kdm
