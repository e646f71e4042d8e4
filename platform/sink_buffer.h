#pragma once
// An output stream buffer that hands its bytes to a write function in large blocks (blocks larger
// than its buffer go straight through) and fails for good on the first failed write. The safe
// write of each system puts a file descriptor or a file handle behind it.

#include <cstring>
#include <functional>
#include <streambuf>
#include <vector>

namespace platform {

class Sink_Buffer final : public std::streambuf {
public:
    // Writes all `size` bytes at `data`; false when it could not.
    using Write_All = std::function<bool(const char* data, std::size_t size)>;

    explicit Sink_Buffer(Write_All write) : write_(std::move(write)), buffer_(256 * 1024)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    bool Ok() const { return ok_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const auto size = static_cast<std::size_t>(count);
        if (size <= static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), data, size);
            pbump(static_cast<int>(size));
            return count;
        }
        if (!Drain())
            return 0;
        if (size < buffer_.size())
            return xsputn(data, count);
        ok_ = write_(data, size);
        return ok_ ? count : 0;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        ok_ = ok_ && write_(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return ok_;
    }

    Write_All write_;
    std::vector<char> buffer_;
    bool ok_ = true;
};

}  // namespace platform
