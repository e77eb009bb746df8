#pragma once
// One label as the label list holds it: twelve bytes (with 64-bit
// pointers), since a run may make a label for every few addresses of the
// image. The name and the comment are read through the entry; the list
// alone writes them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A multiplicative hash of a name's first sixteen characters, read as two
// words, and its length: names are short, and this costs a fraction of a
// hash that walks them a character at a time. The empty name hashes to 0.
inline uint32_t label_name_hash(std::string_view name)
{
    if (name.empty()) {
        return 0;
    }
    uint64_t words[2] = {0, 0};
    std::memcpy(words, name.data(), name.size() < sizeof words ? name.size() : sizeof words);
    uint64_t hash = (words[0] + name.size()) * 0x9E3779B97F4A7C15u;
    hash ^= words[1] * 0xC2B2AE3D27D4EB4Fu;
    hash ^= hash >> 32;
    return static_cast<uint32_t>((hash * 0x9E3779B97F4A7C15u) >> 32);
}

// A label's name. Names of up to kInline characters (every generated name)
// sit in the name itself with their terminating NUL; a longer one, or one
// whose label has a comment, sits in the list's text blocks, which never
// move, followed by the comment, and the name holds a pointer to it.
class LabelName {
public:
    static constexpr size_t kRoom = 14;  // the most characters a name holds
    // The most characters a name holds in itself.
    static constexpr size_t kInline = sizeof(const char*) - 1;

    size_t size() const { return size_ & kSizeMask; }
    bool empty() const { return size() == 0; }
    const char* data() const { return kept() ? kept_text() : bytes_; }
    const char* c_str() const { return data(); }
    std::string_view view() const { return std::string_view(data(), size()); }
    operator std::string_view() const { return view(); }
    std::string_view substr(size_t position, size_t count = std::string_view::npos) const
    {
        return view().substr(position, count);
    }
    int compare(size_t position, size_t count, std::string_view other) const
    {
        return view().compare(position, count, other);
    }
    friend bool operator==(const LabelName& name, std::string_view other)
    {
        return name.view() == other;
    }

private:
    friend class LabelList;
    friend struct LabelEntry;

    static constexpr uint8_t kKept = 0x80;  // the text lies in a text block
    static constexpr uint8_t kSizeMask = 0x7F;
    static_assert(kRoom <= kSizeMask);

    bool kept() const { return (size_ & kKept) != 0; }
    const char* kept_text() const
    {
        const char* text = nullptr;
        std::memcpy(&text, bytes_, sizeof text);
        return text;
    }
    // name has at most kInline characters.
    void hold(std::string_view name)
    {
        std::memcpy(bytes_, name.data(), name.size());
        bytes_[name.size()] = '\0';
        size_ = static_cast<uint8_t>(name.size());
    }
    // text (a name of size characters, its NUL and what follows) lives as
    // long as the list.
    void point_to(const char* text, size_t size)
    {
        std::memcpy(bytes_, &text, sizeof text);
        size_ = static_cast<uint8_t>(size | kKept);
    }
    // What the text block holds after a kept name: the comment's length
    // (four bytes in machine order) and its characters.
    std::string_view trailing_comment() const
    {
        if (!kept()) {
            return {};
        }
        const char* after = kept_text() + size() + 1;
        uint32_t length = 0;
        std::memcpy(&length, after, sizeof length);
        return std::string_view(after + sizeof length, length);
    }

    uint8_t size_ = 0;
    char bytes_[sizeof(const char*)] = {};
};

struct LabelEntry {
    uint16_t address = 0;
    bool used = false;  // set each time the label is shown by its address
    LabelName name;     // at most 8 characters from a symbol file

    // At most 79 characters from a symbol file, held by the list.
    std::string_view comment() const { return name.trailing_comment(); }
};

static_assert(sizeof(LabelEntry) == 4 + sizeof(const char*));
