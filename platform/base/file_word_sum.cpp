#include "file_word_sum.h"

#include "paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Sums whole words and carries the last word, so a short tail can borrow its
// high bytes.
struct WordSummer {
    DWORD sum = 0;
    DWORD word = 0;

    void Add(const unsigned char* data, size_t n)
    {
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            word = static_cast<DWORD>(data[i]) | static_cast<DWORD>(data[i + 1]) << 8 |
                   static_cast<DWORD>(data[i + 2]) << 16 | static_cast<DWORD>(data[i + 3]) << 24;
            sum += word;
        }
        if (i < n) {
            for (size_t k = 0; i + k < n; ++k)
                word = (word & ~(0xFFu << (8 * k))) | static_cast<DWORD>(data[i + k]) << (8 * k);
            sum += word;
        }
    }
};

} // namespace

DWORD WordSum(std::string_view bytes)
{
    WordSummer s;
    s.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return s.sum;
}

DWORD FileWordSum(const CString& path)
{
    int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    WordSummer s;
    // A multiple of 4, filled to the end, so only the file's last piece is short.
    unsigned char buf[65536];
    size_t have = 0;
    for (;;) {
        ssize_t n = ::read(fd, buf + have, sizeof buf - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return 0;
        }
        have += static_cast<size_t>(n);
        if (n == 0 || have == sizeof buf) {
            s.Add(buf, have);
            have = 0;
        }
        if (n == 0)
            break;
    }
    ::close(fd);
    return s.sum;
}
