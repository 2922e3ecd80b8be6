// What the fuzz targets share: a failed check that ends the run with its text, and the bytes of
// an input read as the choices of a generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::abort();
}

// The input read from its front as a stream of choices; once it is used up, every choice is the
// first one, so that a short input makes a small file.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // A number from 0 to n − 1.
    uint32_t Below(uint32_t n) {
        if (n <= 1) return 0;
        uint32_t value = 0;
        for (uint32_t range = 1; range < n && range != 0; range <<= 8) value = value << 8 | Byte();
        return value % n;
    }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<uint32_t>(high - low + 1))); }
    bool OneIn(uint32_t n) { return Below(n) == n - 1; }
    uint32_t Word() { return static_cast<uint32_t>(Byte()) << 24 | Byte() << 16 | Byte() << 8 | Byte(); }
    template <size_t N>
    const char* Of(const char* const (&texts)[N]) {
        return texts[Below(N)];
    }

private:
    uint32_t Byte() { return used_ < size_ ? data_[used_++] : 0; }

    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};
