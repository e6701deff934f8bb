/*
 * Feeds mount-table text to mediumDestination. The first mount under /media or /run/media wins,
 * with \040 read as a space. A look-alike such as /mediax, or empty input, falls back to the home
 * directory.
 */
#include "platform/removable.h"

#include <gtest/gtest.h>

namespace kdm {

TEST(MediumDestination, FirstRemovableMediumElseHome) {
  struct Case {
    const char* mounts;
    const char* want;
  } cases[] = {
      {"/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/ana/USB\\040DISK vfat rw 0 0\n/dev/sdc1 /media/ana/OTHER vfat rw 0 0\n",
       "/media/ana/USB DISK/VALTA.RM0"},
      {"/dev/sdb1 /run/media/ana/KDM vfat rw 0 0\n", "/run/media/ana/KDM/VALTA.RM0"},
      {"/dev/sda1 / ext4 rw 0 0\ntmpfs /mediax tmpfs rw 0 0\n", "/home/ana/VALTA.RM0"},
      {"", "/home/ana/VALTA.RM0"},
  };
  for (const Case& c : cases) EXPECT_EQ(mediumDestination(c.mounts, "/home/ana", "VALTA.RM0"), c.want) << c.mounts;
}

}  // namespace kdm
