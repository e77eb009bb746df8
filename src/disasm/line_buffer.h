#pragma once
// Output text built in a small fixed buffer and moved to the output string
// in whole blocks: a body line is a few dozen characters put together from
// many small parts, and adding each part to the string on its own cost more
// than composing the line. The parts of fixed size are written at a
// pointer into reserved room; texts of any length go through put() and
// put_text(). Every line ends in CR LF. The owner calls flush() when done:
// moving text may fail for want of memory, which a destructor must not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "disasm/number_text.h"

// The most characters that put_blanks() and put_tabs() write at once.
constexpr int kMaxPadding = 64;

// count (0 to kMaxPadding; less than 0 writes nothing) blanks at out.
inline char* put_blanks(char* out, int count)
{
    static constexpr char kBlanks[33] = "                                ";
    if (count <= 0) {
        return out;
    }
    std::memcpy(out, kBlanks, 32);
    if (count > 32) {
        std::memcpy(out + 32, kBlanks, 32);
    }
    return out + count;
}

inline char* put_tabs(char* out, int count)
{
    static constexpr char kTabs[9] = "\t\t\t\t\t\t\t\t";
    if (count <= 0) {
        return out;
    }
    std::memcpy(out, kTabs, 8);
    return out + count;
}

template <size_t N>
inline char* put_literal(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

class LineBuffer {
public:
    static constexpr size_t kRoom = 512;  // the most that reserve() may ask for

    explicit LineBuffer(std::string& out) : out_(out) {}
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Room for size characters (at most kRoom) at the pointer returned;
    // commit() takes the end of what was written there.
    char* reserve(size_t size)
    {
        if (static_cast<size_t>(data_ + kRoom - end_) < size) {
            flush();
        }
        return end_;
    }
    void commit(char* end) { end_ = end; }

    void put(char c)
    {
        char* at = reserve(1);
        *at = c;
        end_ = at + 1;
    }
    // Text as it stands: texts of the program's own, and label names (the
    // symbol file admits letters, digits and a few signs in them; the
    // others are made up here), which hold no line end.
    void put(std::string_view text)
    {
        if (text.size() > kRoom) {
            flush();
            out_.append(text.data(), text.size());
            flushed_ += text.size();
            return;
        }
        char* at = reserve(text.size());
        std::memcpy(at, text.data(), text.size());
        end_ = at + text.size();
    }
    void put_line_end()
    {
        char* at = reserve(2);
        at[0] = '\r';
        at[1] = '\n';
        end_ = at + 2;
    }
    // Any other text, such as a comment from the symbol file: a "\n" in it
    // becomes CR LF.
    void put_text(std::string_view text)
    {
        if (text.size() > kRoom / 2) {
            put_long_text(text);
            return;
        }
        // Copied a character at a time: the texts are short, and a search
        // for line ends would cost more than the copy.
        char* at = reserve(2 * text.size());
        for (const char c : text) {
            if (c == '\n') {
                *at++ = '\r';
            }
            *at++ = c;
        }
        end_ = at;
    }
    void decimal(unsigned value) { end_ = write_decimal(reserve(10), value); }
    void hex(unsigned value, int min_digits) { end_ = write_hex(reserve(8), value, min_digits); }

    // Characters put so far, a line end counted as two.
    size_t count() const { return flushed_ + static_cast<size_t>(end_ - data_); }
    void flush()
    {
        out_.append(data_, static_cast<size_t>(end_ - data_));
        flushed_ += static_cast<size_t>(end_ - data_);
        end_ = data_;
    }

private:
    void put_long_text(std::string_view text)
    {
        for (size_t line_end; (line_end = text.find('\n')) != std::string_view::npos;) {
            put(text.substr(0, line_end));
            put(std::string_view("\r\n", 2));
            text.remove_prefix(line_end + 1);
        }
        put(text);
    }

    std::string& out_;
    size_t flushed_ = 0;
    char data_[kRoom];
    char* end_ = data_;
};
