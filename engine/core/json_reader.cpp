#include "engine/core/json_reader.h"

#include "engine/core/user_file.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <vector>

namespace engine::Content {

using nlohmann::json;

namespace {

/// Builds the document like the library's own reader, but stops at kMaxJsonDepth and keeps
/// the path to the value being read ("objects[2].components[0].value") for messages.
class BoundedBuilder {
public:
    explicit BoundedBuilder(json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        // The library keeps the last of two equal keys; an author means one of them.
        if (open_.back().value->contains(k)) {
            open_.back().key = std::move(k);
            error_ = Place() + ": key appears twice in one object";
            return false;
        }
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) {
        // 406 is the library's "number overflow": valid syntax, but no double holds it.
        if (ex.id == 406) {
            error_ = Place() + ": number out of range (" + token + ")";
        } else {
            error_ = "not valid JSON at byte " + std::to_string(position) + " (in " + Place() +
                     "): " + ex.what();
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    /// One step of a path: an array index or an object member.
    struct Part {
        bool isIndex = false;
        std::size_t index = 0;
        std::string key;
    };
    struct Container {
        json* value;
        Part part;        // where it sits in its parent
        std::string key;  // the member being read, for objects
    };

    static void Append(std::string& path, const Part& part) {
        if (part.isIndex) {
            path += "[" + std::to_string(part.index) + "]";
        } else if (!part.key.empty()) {
            if (!path.empty()) path += ".";
            path += part.key;
        }
    }
    /// The slot the next value goes into.
    Part NextPart() const {
        if (open_.empty()) return {};
        const Container& top = open_.back();
        if (top.value->is_array()) return {true, top.value->size(), {}};
        return {false, 0, top.key};
    }
    /// The path to the value being read; a deep one keeps its first and last steps.
    std::string Place() const {
        std::vector<Part> parts;
        for (std::size_t i = 1; i < open_.size(); ++i) parts.push_back(open_[i].part);
        parts.push_back(NextPart());
        constexpr std::size_t kEnds = 4;
        std::string path;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts.size() > 2 * kEnds + 1 && i == kEnds) {
                path += "...(" + std::to_string(parts.size() - 2 * kEnds) + " steps)";
                i = parts.size() - kEnds - 1;
                continue;
            }
            Append(path, parts[i]);
        }
        return path.empty() ? "<root>" : path;
    }

    json* Insert(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Container& top = open_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        json& slot = (*top.value)[top.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json v) {
        Insert(std::move(v));
        return true;
    }
    bool Open(json container) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
            error_ = Place() + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        Part part = NextPart();
        json* slot = Insert(std::move(container));
        // Pointers into the tree stay valid: a parent only grows after this child closes.
        open_.push_back({slot, std::move(part), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Container> open_;
    std::string error_;
};

}  // namespace

bool ParseJson(std::string_view text, const std::string& name, json& out, std::string& error) {
    try {
        json parsed;
        BoundedBuilder builder(parsed);
        if (!json::sax_parse(text, &builder, json::input_format_t::json, true, false)) {
            error = name + ": " + (builder.error().empty() ? "not valid JSON" : builder.error());
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = name + ": cannot read: " + e.what();
        return false;
    }
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
    std::string text;
    if (ReadUserFile(path, kMaxContentFileBytes, text, error) != UserFileStatus::Ok) return false;
    return ParseJson(text, path, out, error);
}

}  // namespace engine::Content
