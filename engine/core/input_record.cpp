/*
 * Writes input recordings as text and reads them back with strict checks. The recorder turns each
 * frame's logged calls into lines followed by an "f" line, and the reader gathers call lines until
 * that "f" line completes the frame. Opening a recording reads it twice: one pass checks every
 * line and counts the frames, then the file is rewound for playing. Seed and time scale are picked
 * up in the first pass, so they are known before the first frame is played. FormatRecordedFrame
 * and ParseCall must agree on tags and field order.
 */
#include "engine/core/input_record.h"

#include "engine/core/log.h"

#include <charconv>
#include <sstream>

namespace engine {

namespace {
// Written as the first line and compared whole on reading, so changing it makes existing
// recordings unreadable.
constexpr const char* kMagic = "canalsweep-record 1";

// Shortest text that reads back as the same float, so replays step exactly alike.
std::string Num(float v) {
    // The shortest form of a float takes well under 32 characters, so the "0" fallback is not
    // expected to be used.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

template <class T>
bool Parse(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole text must be used up: "12" parses as a whole number, while "12x" and an empty
    // string fail.
    return ec == std::errc() && p == end;
}

bool ParseCall(const std::string& tag, std::istringstream& in, const std::string& rest,
               InputCall& c) {
    using K = InputCall::Kind;
    std::string a, b, d;
    if (tag == "kd" || tag == "ku") {
        c.kind = tag == "kd" ? K::KeyDown : K::KeyUp;
        c.key = rest;
        // The name is taken from the raw line rather than the stream, so a key name containing
        // spaces survives.
        return !rest.empty();
    }
    if (tag == "pd" || tag == "pm" || tag == "pu") {
        c.kind = tag == "pd" ? K::PointerDown : tag == "pm" ? K::PointerMove : K::PointerUp;
        return in >> a >> b >> d && Parse(a, c.id) && Parse(b, c.position.x) &&
               Parse(d, c.position.y);
    }
    if (tag == "st") {
        c.kind = K::Stick;
        return in >> a >> b && Parse(a, c.position.x) && Parse(b, c.position.y);
    }
    if (tag == "fo") {
        c.kind = K::Focus;
        // The id carries the focus state here, and Apply treats any nonzero value as gained, so
        // only 0 and 1 are let in.
        return in >> a && Parse(a, c.id) && (c.id == 0 || c.id == 1);
    }
    return false;
}
}  // namespace

std::string FormatRecordedFrame(int64_t frame, const RecordedFrame& f) {
    std::string out;
    using K = InputCall::Kind;
    for (const InputCall& c : f.calls) {
        switch (c.kind) {
            case K::PointerDown:
            case K::PointerMove:
            case K::PointerUp: {
                const char* tag = c.kind == K::PointerDown ? "pd" : c.kind == K::PointerMove ? "pm" : "pu";
                out += std::string(tag) + " " + std::to_string(c.id) + " " + Num(c.position.x) + " " +
                       Num(c.position.y) + "\n";
                break;
            }
            case K::KeyDown: out += "kd " + c.key + "\n"; break;
            case K::KeyUp: out += "ku " + c.key + "\n"; break;
            case K::Stick: out += "st " + Num(c.position.x) + " " + Num(c.position.y) + "\n"; break;
            case K::Focus: out += "fo " + std::to_string(c.id) + "\n"; break;
        }
    }
    // The frame line closes the group, so it has to follow the calls. A press before frame 12
    // gives "pd 0 100 200" and then "f 12 0.016 450 800".
    out += "f " + std::to_string(frame) + " " + Num(f.dt) + " " + std::to_string(f.width) + " " +
           std::to_string(f.height) + "\n";
    return out;
}

bool InputRecordReader::Open(const std::string& path, std::string& error) {
    path_ = path;
    frames_ = 0;
    next_ = 0;
    if (!lines_.Open(path, kMaxRecordLineBytes, error)) return false;
    std::string line;
    if (!lines_.Next(line, error) || line != kMagic) {
        if (error.empty())
            error = path + ":1: not a canalsweep recording (first line must be \"" +
                    std::string(kMagic) + "\")";
        return false;
    }
    // The whole file is checked before the run starts, so a bad line stops it at once; the
    // frames are read again one at a time as they are played.
    RecordedFrame f;
    // Next clears `error` on entry, so an error left after the loop belongs to the call that ended
    // it; an empty one means the end was reached.
    while (Next(f, error)) {}
    if (!error.empty()) return false;
    frames_ = next_;
    next_ = 0;
    // Steps over the first line again, because Next would reject it as an unknown call. The seed
    // and time-scale lines are simply parsed once more.
    if (!lines_.Rewind(error) || !lines_.Next(line, error)) return false;
    return true;
}

bool InputRecordReader::Next(RecordedFrame& out, std::string& error) {
    error.clear();
    std::string line;
    // Calls wait here until their "f" line arrives within the same call of Next, so none carry
    // over to a later frame.
    std::vector<InputCall> pending;
    auto fail = [&](const std::string& why) {
        error = path_ + ":" + std::to_string(lines_.lineNumber()) + ": " + why;
        return false;
    };
    while (lines_.Next(line, error)) {
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        // Skips the tag and one separator: "kd space" gives "space", and a bare "kd" gives an
        // empty string.
        const std::string rest = line.size() > tag.size() + 1 ? line.substr(tag.size() + 1) : "";
        if (tag == "seed") {
            if (!Parse(rest, seed_)) return fail("seed: expected a whole number");
        } else if (tag == "time-scale") {
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too; the time step below is tested the same way.
            if (!Parse(rest, timeScale_) || !(timeScale_ >= 0 && timeScale_ <= kMaxTimeScale))
                return fail("time-scale: expected a number in [0, " +
                            std::to_string(static_cast<int>(kMaxTimeScale)) + "]");
        } else if (tag == "f") {
            std::string n, dt, w, h;
            RecordedFrame f;
            int64_t frame = -1;
            if (!(in >> n >> dt >> w >> h) || !Parse(n, frame) || !Parse(dt, f.dt) ||
                !Parse(w, f.width) || !Parse(h, f.height))
                return fail("frame: expected \"f FRAME DT WIDTH HEIGHT\"");
            // Numbers must run 0, 1, 2 and so on, which catches a dropped, repeated or swapped
            // frame.
            if (frame != next_)
                return fail("frame " + n + " out of order (expected " + std::to_string(next_) + ")");
            if (!(f.dt >= 0 && f.dt <= 10)) return fail("frame " + n + ": time step out of range");
            if (f.width < 0 || f.height < 0 || f.width > 65535 || f.height > 65535)
                return fail("frame " + n + ": screen size out of range");
            f.calls = std::move(pending);
            out = std::move(f);
            ++next_;
            return true;
        } else {
            InputCall c;
            if (!ParseCall(tag, in, rest, c)) return fail("cannot read \"" + LineExcerpt(line) + "\"");
            pending.push_back(std::move(c));
        }
    }
    if (!error.empty()) return false;
    // Calls with no frame line after them could never be fed to a frame, so they are an error
    // rather than a quiet end.
    if (!pending.empty()) return fail("input after the last frame");
    return false;
}

bool ReadInputRecord(const std::string& path, InputRecord& out, std::string& error) {
    out = InputRecord{};
    InputRecordReader reader;
    if (!reader.Open(path, error)) return false;
    out.seed = reader.seed();
    out.timeScale = reader.timeScale();
    RecordedFrame f;
    while (reader.Next(f, error)) out.frames.push_back(std::move(f));
    // Next returns false both at the end and on failure; only the error text tells them apart.
    // After a failure `out` may hold the frames read so far.
    return error.empty();
}

bool InputRecorder::Open(const std::string& path, uint64_t seed, float timeScale) {
    path_ = path;
    // Replaces an existing file; binary mode keeps line ends as a plain "\n" on every platform.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::Error(path + ": cannot write the recording");
        return false;
    }
    const std::string header = std::string(kMagic) + "\nseed " + std::to_string(seed) +
                               "\ntime-scale " + Num(timeScale) + "\n";
    failed_ = std::fputs(header.c_str(), file_) < 0;
    return !failed_;
}

void InputRecorder::AddFrame(int64_t frame, float dt, int width, int height,
                             const InputState& input) {
    if (!file_) return;
    // Copies the calls, so this must run before EndFrame empties them.
    RecordedFrame f{dt, width, height, input.calls};
    const std::string text = FormatRecordedFrame(frame, f);
    // A failure is remembered and later successful writes do not clear it, so Close still reports
    // the gap.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
}

bool InputRecorder::Close() {
    // A second Close, such as the destructor's after an explicit one, closes nothing and repeats
    // the earlier result without logging again.
    if (!file_) return !failed_;
    // Closing can itself fail while writing out buffered data, so its result counts as well.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) Log::Error(path_ + ": the recording could not be written completely");
    return !failed_;
}

InputRecorder::~InputRecorder() { Close(); }

}  // namespace engine
