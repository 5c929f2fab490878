#pragma once
// Files held in memory, opened by exact path. An open file keeps its bytes even when the
// entry is replaced or removed afterwards, as an open handle does.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace lumvex::test {

class MemoryByteSource : public ByteSource {
public:
    void add(const std::string& path, std::vector<unsigned char> bytes) {
        files_[path] = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    }
    void add(const std::string& path, std::string_view bytes) {
        add(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    void remove(const std::string& path) { files_.erase(path); }

    std::unique_ptr<ByteFile> open(const std::string& path) override {
        ++opens;
        auto it = files_.find(path);
        if (it == files_.end()) return nullptr;
        return std::make_unique<File>(it->second, *this);
    }

    int opens = 0;
    int openFiles = 0;  // opened and not yet closed
    int reads = 0;

private:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;
    class File : public ByteFile {
    public:
        File(Bytes bytes, MemoryByteSource& owner) : bytes_(std::move(bytes)), owner_(owner) { ++owner_.openFiles; }
        ~File() override { --owner_.openFiles; }
        uint64_t size() const override { return bytes_->size(); }
        bool read(uint64_t offset, std::span<std::byte> dst) override {
            ++owner_.reads;
            if (offset > bytes_->size() || dst.size() > bytes_->size() - offset) return false;
            if (!dst.empty()) std::memcpy(dst.data(), bytes_->data() + offset, dst.size());
            return true;
        }

    private:
        Bytes bytes_;
        MemoryByteSource& owner_;
    };

    std::map<std::string, Bytes> files_;
};

}  // namespace lumvex::test
