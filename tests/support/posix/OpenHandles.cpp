/*
 * Counts this process's open descriptors by listing /proc/self/fd, skipping dot entries; gives 0
 * when the listing cannot be opened.
 */
#include "tests/support/FileBytes.h"

#include <dirent.h>

int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
        --count; // the descriptor of the listing itself
    }
    return count;
}
