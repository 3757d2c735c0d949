/*
 * Turns timer readings, waits and marks into compact lines of text and back. Writer gathers plain
 * retrace waits into a run, makes tokens of runs and other answers, folds repeated blocks of
 * tokens into counts and emits whole lines. Parser undoes this, adding timer differences and
 * pointer steps up again, and stops at the first error with its line. Both use the constants and
 * letters here, so a change on one side needs its match on the other. Writer holds back a run, a
 * repeat and a part line, so Flush or End must come last.
 */
#include "hosts/recording/recording_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace recording {

namespace {

// A target, not a limit: Put breaks the line before a token that would pass it, but a repeat's
// count or a single longer token may still run past.
constexpr size_t kLineTarget = 72;
// A block of up to this many tokens written again and again is written once
// and counted: "t1193 b 2*40" is 41 turns of the two.
constexpr size_t kLongestBlock = 4;
// Writer and Parser share this limit: Writer closes a repeat that reaches it and starts afresh, so
// it writes no count that Repeat would refuse.
constexpr uint32_t kMostTurns = 1'000'000'000;
// What a recording may expand to, each entry some 80 bytes in memory: a
// 10-minute game is about 15 000, so a million is some eleven hours of
// play, and 80 MB that even a phone's page can hold.
constexpr size_t kMostEntries = 1'000'000;
// And the answers it may give, a count of waits counted as that many: over
// two weeks of frames, a replay of under a minute. Counts and repeats of
// them could otherwise ask for more than any replay could ever give.
constexpr uint64_t kMostAnswers = 100'000'000;

// Reads the first character, so the token must not be empty. No answer token starts with a digit
// or a star, which is what tells the two sorts apart.
bool IsRepeat(std::string_view token) {
  return token[0] == '*' || (token[0] >= '0' && token[0] <= '9');
}

// Within a motion token each retrace wait's move is told by how much it
// differs from the one before it in the token (none before the first): a
// pointer moving smoothly differs little from frame to frame. A difference
// of at most this many pixels each way is one character.
constexpr int kSmallMove = 4;
// From -4 to 4 is 9 values each way, 81 pairs in all, so the last character is '!' + 80, which is
// 'q'. '{' lies beyond it and is free to mark a far move.
constexpr int kMotionSide = 2 * kSmallMove + 1;
constexpr char kFirstMotionChar = '!';
constexpr char kLastMotionChar = kFirstMotionChar + kMotionSide * kMotionSide - 1;
// A larger difference, up to this many pixels each way, is '{' and two
// characters from '!' on, each the pixels plus this much.
constexpr char kFarMoveChar = '{';
// From -40 to 40 is 81 values, so both characters of a far move also lie between '!' and 'q'. Ten
// pixels right and none down is "{SI".
constexpr int kFarMove = 40;
constexpr char kFirstFarChar = '!';
// Trailing still waits of a run at least this long are written as a count.
constexpr uint32_t kStillAsCount = 3;

constexpr int kStartX = 320;  // where the driver puts the pointer at the start
constexpr int kStartY = 100;
// In driver units x goes two to a pixel, so it is even and 638 is pixel 319; y goes one to a line.
constexpr int kMaxX = 638;
constexpr int kMaxY = 199;

// Parser::Token finds a letter by going through these, so a kind left out here would be written
// but not read back. The same holds for kEndings and EndLine.
constexpr std::array kWaitKinds = {pc::WaitKind::kRetrace,   pc::WaitKind::kBusyPoll,
                                   pc::WaitKind::kPauseTick, pc::WaitKind::kToneWait,
                                   pc::WaitKind::kKeyPoll,   pc::WaitKind::kFatalKey};

constexpr std::array kEndings = {Ending::kQuit, Ending::kClose, Ending::kFatal};

// The characters of a difference of (dx, dy) in driver units between two
// moves of a motion token, or none when it is too far for them.
std::string MotionChars(int dx, int dy) {
  // With two units to a pixel an odd difference has no character. The empty result makes AddWait
  // write the wait as a token of its own.
  if (dx % 2 != 0) return "";
  const int px = dx / 2;
  if (px >= -kSmallMove && px <= kSmallMove && dy >= -kSmallMove && dy <= kSmallMove) {
    // One pixel right is (1 + 4) * 9 + 4 = 49 past '!', so 'R'; no difference is 40, so 'I'; one
    // pixel left is 31, so '@'.
    return std::string(
        1, static_cast<char>(kFirstMotionChar + (px + kSmallMove) * kMotionSide + dy + kSmallMove));
  }
  if (px < -kFarMove || px > kFarMove || dy < -kFarMove || dy > kFarMove) return "";
  return {kFarMoveChar, static_cast<char>(kFirstFarChar + px + kFarMove),
          static_cast<char>(kFirstFarChar + dy + kFarMove)};
}

// One wait's token; a move is told from (from_x, from_y), the pointer's
// last place, when that is shorter than its place.
std::string EncodeWait(const WaitAnswer& wait, int from_x, int from_y) {
  std::string token(1, WaitLetter(wait.kind));
  // A counted wait is its letter and count and no other field, because Parser::Wait takes nothing
  // after the count.
  if (wait.repeat > 1) return token + std::to_string(wait.repeat);
  if (wait.lasted_ms > 0) token += "~" + std::to_string(wait.lasted_ms);
  if (wait.moved) {
    // From (320,100) to (322,101) the step "+2,1" is shorter than "@322,101" and is written; on
    // equal length the place is. The fields are added in the order that Parser::Wait insists on.
    const std::string place = "@" + std::to_string(wait.x) + "," + std::to_string(wait.y);
    const std::string by =
        "+" + std::to_string(wait.x - from_x) + "," + std::to_string(wait.y - from_y);
    token += by.size() < place.size() ? by : place;
  }
  if (wait.buttons) token += "=" + std::to_string(*wait.buttons);
  for (const pc::Key& key : wait.keys) {
    token += "'" + std::to_string(key.ascii) + "," + std::to_string(key.scan);
  }
  if (wait.dropped > 0) token += "^" + std::to_string(wait.dropped);
  if (wait.keyless > 0) token += "_" + std::to_string(wait.keyless);
  if (wait.close) token += "!";
  return token;
}

}  // namespace

// The leading zeros matter, since MarkLine takes exactly 8 digits: 42 becomes "0000002a". The
// ninth char is the closing null.
std::string DigestText(uint32_t digest) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", digest);
  return text;
}

// These letters are part of the file format. They must differ from each other and from 't' and
// 'm', which Parser::Token tests first.
char WaitLetter(pc::WaitKind kind) {
  switch (kind) {
    case pc::WaitKind::kRetrace:
      return 'r';
    case pc::WaitKind::kBusyPoll:
      return 'b';
    case pc::WaitKind::kPauseTick:
      return 'p';
    case pc::WaitKind::kToneWait:
      return 'w';
    case pc::WaitKind::kKeyPoll:
      return 'k';
    case pc::WaitKind::kFatalKey:
      return 'f';
  }
  return '?';
}

std::string_view WaitWords(pc::WaitKind kind) {
  switch (kind) {
    case pc::WaitKind::kRetrace:
      return "a retrace";
    case pc::WaitKind::kBusyPoll:
      return "a poll of a busy wait";
    case pc::WaitKind::kPauseTick:
      return "a tick of a pause";
    case pc::WaitKind::kToneWait:
      return "the tone sounding";
    case pc::WaitKind::kKeyPoll:
      return "a key poll";
    case pc::WaitKind::kFatalKey:
      return "the fatal report's key";
  }
  return "?";
}

// Both End and EndLine go through these names, so what is written and what is accepted stay the
// same.
std::string_view EndingName(Ending ending) {
  switch (ending) {
    case Ending::kQuit:
      return "quit";
    case Ending::kClose:
      return "close";
    case Ending::kFatal:
      return "fatal";
  }
  return "?";
}

// ---- Writing ----

Writer::Writer(const Header& header, Emit emit) : emit_(std::move(emit)) {
  // Parser::Header knows these four lines by their number, so their order is fixed. Each value
  // must be one word, as Word refuses a space in it.
  emit_(std::string(kMagic) + " " + std::to_string(header.format) + "\nprogram " + header.program +
        "\ndata " + header.data + "\nhost " + header.host + "\n");
}

void Writer::Add(const Entry& entry) {
  if (const auto* timer = std::get_if<TimerAnswer>(&entry)) {
    CloseRun();
    // The first reading is told from 0, where Parser's count_ starts: 5000 and then 6193 give
    // t5000 t1193. Evenly spaced readings thus become equal tokens, which Token can count.
    const uint64_t delta = last_count_ ? timer->count - *last_count_ : timer->count;
    last_count_ = timer->count;
    Token("t" + std::to_string(delta));
  } else if (const auto* wait = std::get_if<WaitAnswer>(&entry)) {
    AddWait(*wait);
  } else {
    const Mark& mark = std::get<Mark>(entry);
    // A mark goes straight to emit_, so the open run and line have to go out first, or the mark
    // would land ahead of answers given before it.
    CloseRun();
    BreakLine();
    emit_("=" + mark.stage + " " + mark.score + " " + DigestText(mark.state) + " " +
          DigestText(mark.screen) + "\n");
  }
}

void Writer::AddWait(const WaitAnswer& wait) {
  // A motion character has room for a move and nothing else, so a wait with any other field, or of
  // another kind, needs its own token.
  const bool plain = wait.kind == pc::WaitKind::kRetrace && wait.repeat == 1 &&
                     wait.lasted_ms == 0 && !wait.buttons && wait.keys.empty() &&
                     wait.dropped == 0 && wait.keyless == 0 && !wait.close;
  // A new token has no earlier move to differ from, just as Parser::Motion starts each token with
  // last_px and last_dy at 0.
  if (run_.empty()) run_dx_ = run_dy_ = 0;
  const int dx = wait.moved ? wait.x - last_x_ : 0;
  const int dy = wait.moved ? wait.y - last_y_ : 0;
  const std::string motion = plain ? MotionChars(dx - run_dx_, dy - run_dy_) : std::string();
  // EncodeWait tells a step from the old place, so it is kept before last_x_ and last_y_ move on.
  const int from_x = last_x_;
  const int from_y = last_y_;
  if (wait.moved) {
    last_x_ = wait.x;
    last_y_ = wait.y;
  }
  if (motion.empty()) {
    // The run holds earlier waits, so its token must come before this one.
    CloseRun();
    Token(EncodeWait(wait, from_x, from_y));
    return;
  }
  // The first wait after a move is not still: its character tells that the pointer stopped and
  // must stay in the motion token. Each later one is a single 'I', which lets CloseRun cut still_
  // characters off the end.
  const bool still = dx == 0 && dy == 0 && run_dx_ == 0 && run_dy_ == 0;
  run_dx_ = dx;
  run_dy_ = dy;
  if (still) {
    run_ += motion;
    ++still_;
    return;
  }
  // A move after a still spell starts a token of its own; the spell had
  // no move, so the difference is the same from the token's start.
  if (still_ >= kStillAsCount) CloseRun();
  run_ += motion;
  still_ = 0;
  // The 2 is for the space and the 'm'. Still waits return before this check, since a long spell
  // of them shrinks to a count.
  if (line_.size() + run_.size() + 2 >= kLineTarget) CloseRun();
}

void Writer::CloseRun() {
  if (run_.empty()) return;
  // One pixel right, a stop and three more still waits make "R@III" with still_ at 3, written as
  // "mR@" and "r3". With two still waits the whole run stays one token, "mR@II".
  const size_t moving = still_ >= kStillAsCount ? run_.size() - still_ : run_.size();
  if (moving > 0) Token("m" + run_.substr(0, moving));
  if (moving < run_.size()) {
    Token(still_ == 1 ? std::string("r") : "r" + std::to_string(still_));
  }
  run_.clear();
  still_ = 0;
}

// While a block is open, tokens that continue it are not written: matched_ tells how far the
// present turn has come and turns_ how many whole turns followed the first. A token that does not
// fit settles the repeat and is then written as usual.
void Writer::Token(const std::string& token) {
  if (!block_.empty()) {
    if (token == block_[matched_] && turns_ < kMostTurns) {
      if (++matched_ == block_.size()) {
        matched_ = 0;
        ++turns_;
      }
      return;
    }
    SettleRepeat();
  }
  Put(token);
  // The same block twice in a row at the end of the line starts a repeat.
  for (size_t k = 1; k <= kLongestBlock && 2 * k <= recent_.size(); ++k) {
    // After t1193 b t1193 b, k = 2 finds the two halves equal: block_ becomes the last two tokens
    // and the line goes back to "t1193 b". Shorter blocks are tried first.
    const auto end = recent_.end();
    const auto first = end - static_cast<ptrdiff_t>(2 * k);
    const auto second = end - static_cast<ptrdiff_t>(k);
    if (!std::equal(first, second, second)) continue;
    // Parser::Repeat refuses a block with a repeat inside it, so none is made here.
    if (std::any_of(first, end, [](const std::string& t) { return IsRepeat(t); })) continue;
    block_.assign(second, end);
    turns_ = 1;
    matched_ = 0;
    // The second turn is taken back off the line: the count stands for it.
    for (const std::string& taken : block_) {
      // recent_ is emptied with each line, so the first turn stands on this same line and each
      // token taken off has a space before it: hence the extra 1.
      line_.resize(line_.size() - taken.size() - 1);
      --tokens_on_line_;
    }
    recent_.resize(recent_.size() - k);
    break;
  }
}

void Writer::SettleRepeat() {
  while (!block_.empty()) {
    // A turn cut short is written out as it came.
    const std::vector<std::string> partial(block_.begin(),
                                           block_.begin() + static_cast<ptrdiff_t>(matched_));
    // This clears block_ and matched_, so the part turn is copied first. In t1193 b t1193 b t1193
    // r the last token breaks the second repeat, and the line reads t1193 b 2*1 t1193 r. The loop
    // settles any block that the tokens written back might open.
    EndRepeat();
    for (const std::string& earlier : partial) Token(earlier);
  }
}

void Writer::EndRepeat() {
  if (block_.empty()) return;
  // A block of one token leaves its length out: b five times is "b *4", the first b being on the
  // line already.
  const std::string count = block_.size() == 1
                                ? "*" + std::to_string(turns_)
                                : std::to_string(block_.size()) + "*" + std::to_string(turns_);
  block_.clear();
  turns_ = 0;
  matched_ = 0;
  // On the line of its block, however long that makes it.
  line_ += ' ';
  // Parser::Repeat looks for the block on the count's own line, so a break between them would make
  // the count unreadable.
  line_ += count;
  ++tokens_on_line_;
  // Kept among the recent tokens so that those on either side of the count are not taken for
  // neighbours.
  recent_.push_back(count);
}

void Writer::Put(const std::string& token) {
  // Token has closed any open block by now, so this break only sends the line out. It also empties
  // recent_, and so no block is sought across two lines.
  if (tokens_on_line_ > 0 && line_.size() + 1 + token.size() > kLineTarget) BreakLine();
  if (tokens_on_line_ > 0) line_ += ' ';
  line_ += token;
  ++tokens_on_line_;
  recent_.push_back(token);
  // Eight tokens are enough to compare two blocks of the longest length, four.
  if (recent_.size() > 2 * kLongestBlock) recent_.erase(recent_.begin());
}

void Writer::BreakLine() {
  // An open repeat has its count still missing from the line, so it is settled before the line
  // goes out. With no tokens nothing is emitted, because Parser refuses an empty line.
  SettleRepeat();
  if (tokens_on_line_ == 0) return;
  line_ += '\n';
  emit_(line_);
  line_.clear();
  tokens_on_line_ = 0;
  recent_.clear();
}

void Writer::Flush() {
  // The run comes first, since closing it may add tokens to the line. A run or repeat still going
  // on is split here, which makes the text longer but changes no answer.
  CloseRun();
  BreakLine();
}

// Nothing may be added after this, as Parser refuses any line after the end line.
void Writer::End(Ending ending) {
  Flush();
  emit_("end " + std::string(EndingName(ending)) + "\n");
}

// ---- Reading ----

namespace {

// Reads the text in one pass, filling recording_ as it goes. Nothing is thrown for bad text: the
// first error stays in error_, and callers test it before they go on, as any new step must. An
// object serves for one Run, which moves recording_ out.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::variant<Recording, ParseError> Run() {
    if (text_.empty()) return Fail(0, "the file is empty");
    if (auto too_big = SizeProblem(text_.size())) return Fail(0, std::move(*too_big));
    std::string_view line;
    for (uint32_t number = 1; NextLine(line); ++number) {
      line_ = number;
      if (!error_.message.empty()) break;
      if (!CheckText(line)) break;
      if (number <= 4) {
        Header(number, line);
      } else if (recording_.ending) {
        Error("there is more after the end line");
      } else {
        Body(line);
      }
      if (!error_.message.empty()) break;
    }
    if (!error_.message.empty()) return error_;
    // A missing end line is no error: the recording is returned with its ending unset.
    if (line_ < 4) return Fail(line_, "the recording stops inside its header");
    recording_.end_line = line_;
    return std::move(recording_);
  }

 private:
  static ParseError Fail(uint32_t line, std::string message) { return {line, std::move(message)}; }

  void Error(std::string message) {
    if (error_.message.empty()) error_ = {line_, std::move(message)};
  }

  // The next line without its end; a last line without one was cut short
  // (unless it is no text at all, which says more).
  bool NextLine(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    const size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) {
      // line_ still names the line before, so it is raised before an error can record it. The
      // error set here stops Run, even when the cut line would read well.
      line_ += 1;
      line = text_.substr(at_);
      if (CheckText(line)) Error("the line is cut short (the file ends inside it)");
      at_ = text_.size();
      return true;
    }
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }

  bool CheckText(std::string_view line) {
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7E) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", byte);
        Error(std::string("a byte that is not text (") + hex + "): this is no recording");
        return false;
      }
    }
    return true;
  }

  static bool Word(std::string_view line, std::string_view key, std::string_view& value) {
    // The value is all that follows the one space, and must be a single word that is not empty.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
      return false;
    }
    value = line.substr(key.size() + 1);
    return !value.empty() && value.find(' ') == std::string_view::npos;
  }

  void Header(uint32_t number, std::string_view line) {
    std::string_view value;
    switch (number) {
      case 1: {
        if (!Word(line, kMagic, value)) {
          Error("not a recording: it does not start with \"" + std::string(kMagic) + "\"");
          return;
        }
        uint64_t version = 0;
        if (!Number(value, version) || version != kFormatVersion) {
          Error("format version " + std::string(value) + "; this program reads version " +
                std::to_string(kFormatVersion));
        }
        return;
      }
      case 2:
        if (!Word(line, "program", value)) return Error("expected \"program VERSION\"");
        recording_.header.program = value;
        return;
      case 3:
        if (!Word(line, "data", value) || value.size() != 16 ||
            value.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
          return Error("expected \"data\" and the data set's 16 hex digits");
        }
        recording_.header.data = value;
        return;
      case 4:
        if (!Word(line, "host", value)) return Error("expected \"host NAME\"");
        recording_.header.host = value;
        return;
    }
  }

  static bool Number(std::string_view text, uint64_t& value) {
    // Any 19 digits fit in 64 bits, whose largest value has 20. from_chars may stop early, as at
    // the x of "12x", so the end it reached is checked too.
    if (text.empty() || text.size() > 19) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
  }

  // Digits at `at` in `token`, moving `at` past them.
  bool Digits(std::string_view token, size_t& at, uint64_t& value, uint64_t most,
              std::string_view what) {
    // A missing number reaches Number as empty text and fails there, with the same message as one
    // too large. On failure at stays where it was.
    size_t end = at;
    while (end < token.size() && token[end] >= '0' && token[end] <= '9') ++end;
    if (!Number(token.substr(at, end - at), value) || value > most) {
      Error("\"" + std::string(token) + "\": " + std::string(what) + " must be a number up to " +
            std::to_string(most));
      return false;
    }
    at = end;
    return true;
  }

  void Body(std::string_view line) {
    // No token starts with '=' or 'e', so marks and the end line can be told apart before the line
    // is split.
    if (line.starts_with("=")) return MarkLine(line.substr(1));
    if (line.starts_with("end")) return EndLine(line);
    if (line.empty()) return Error("an empty line");
    size_t start = 0;
    std::vector<std::string_view> written;
    while (error_.message.empty()) {
      const size_t space = line.find(' ', start);
      // At the last token space is npos, and substr cuts the huge length down to what is left. A
      // space at the line's end leaves nothing after it, so the token is empty and refused.
      const std::string_view token = line.substr(start, space - start);
      if (token.empty()) return Error("two spaces, or a space at an end of the line");
      if (IsRepeat(token)) {
        Repeat(token, written);
      } else {
        Token(token);
      }
      // Repeats are listed too, so a block that reaches back over one is found and refused.
      written.push_back(token);
      if (space == std::string_view::npos) return;
      start = space + 1;
    }
  }

  // "*N" or "K*N": the K tokens before it on the line (one when K is not
  // given), N more times.
  void Repeat(std::string_view token, const std::vector<std::string_view>& written) {
    const auto bad = [&](std::string_view what) {
      Error("\"" + std::string(token) + "\": " + std::string(what));
    };
    size_t at = 0;
    uint64_t k = 1;
    if (token[0] != '*' && !Digits(token, at, k, kLongestBlock, "a block's length")) return;
    if (k == 0) return bad("a block of no tokens");
    if (at >= token.size() || token[at] != '*') return bad("a repeat is *N or K*N");
    ++at;
    uint64_t turns = 0;
    if (!Digits(token, at, turns, kMostTurns, "a repeat's count")) return;
    if (at != token.size()) return bad("a repeat is *N or K*N");
    if (turns == 0) return bad("a repeat of no turns");
    if (written.size() < k) return bad("there are not that many tokens before it on the line");
    const auto block = written.end() - static_cast<ptrdiff_t>(k);
    for (auto t = block; t != written.end(); ++t) {
      if (IsRepeat(*t)) return bad("a repeat of a repeat");
    }
    // Each turn is read afresh through Token, so t1193 adds 1193 every time and a step goes on
    // from the last place. A huge count ends early, at the error Push raises when a limit is
    // passed.
    for (uint64_t turn = 0; turn < turns && error_.message.empty(); ++turn) {
      for (auto t = block; t != written.end() && error_.message.empty(); ++t) Token(*t);
    }
  }

  void EndLine(std::string_view line) {
    for (const Ending ending : kEndings) {
      if (line == "end " + std::string(EndingName(ending))) {
        recording_.ending = ending;
        return;
      }
    }
    Error("expected \"end quit\", \"end close\" or \"end fatal\"");
  }

  void MarkLine(std::string_view line) {
    Mark mark;
    std::array<std::string_view, 4> parts;
    size_t start = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      const size_t space = line.find(' ', start);
      // The fourth part, and no other, must lack a space after it, so too few parts and too many
      // both fail.
      if ((space == std::string_view::npos) != (i + 1 == parts.size())) {
        return Error("a mark is \"=STAGE SCORE STATE SCREEN\"");
      }
      parts[i] = line.substr(start, space - start);
      start = space + 1;
    }
    const auto hex = [](std::string_view text, uint32_t& value) {
      if (text.size() != 8) return false;
      // Base 16 takes capitals as well, so they are ruled out separately: a digest has the one
      // spelling that DigestText gives it.
      const auto [end, error] = std::from_chars(text.data(), text.data() + 8, value, 16);
      return error == std::errc{} && end == text.data() + 8 &&
             text.find_first_of("ABCDEF") == std::string_view::npos;
    };
    const bool stage_ok =
        !parts[0].empty() && parts[0].find_first_not_of(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
    // The score is checked for its length and characters but kept as text, exactly as written.
    const bool score_ok = !parts[1].empty() && parts[1].size() <= 24 &&
                          parts[1].find_first_not_of("0123456789.e+-") == std::string_view::npos;
    if (!stage_ok || !score_ok || !hex(parts[2], mark.state) || !hex(parts[3], mark.screen)) {
      return Error("a mark is \"=STAGE SCORE STATE SCREEN\", the last two of 8 hex digits");
    }
    mark.stage = parts[0];
    mark.score = parts[1];
    Push(std::move(mark));
  }

  void Push(Entry entry) {
    if (recording_.entries.size() >= kMostEntries) {
      return Error("the recording holds more than " + std::to_string(kMostEntries) +
                   " answers, more than any session can");
    }
    const auto* wait = std::get_if<WaitAnswer>(&entry);
    // r500 is one entry but 500 answers, so it counts as 1 towards kMostEntries and 500 towards
    // kMostAnswers. Both limits are tested before the entry is stored.
    answers_ += wait != nullptr ? wait->repeat : 1;
    if (answers_ > kMostAnswers) {
      return Error("the recording gives more than " + std::to_string(kMostAnswers) +
                   " answers, more than any session can");
    }
    recording_.entries.push_back(std::move(entry));
    // The line of each entry, at the same index, so the two lists must grow together.
    recording_.entry_lines.push_back(line_);
  }

  void PushWait(WaitAnswer wait) {
    // This holds for waits alone; timer readings and marks may still follow a close.
    if (closed_) {
      return Error("a wait after the close: once closed the program waits no more");
    }
    closed_ = wait.close;
    // The place moves on here for Motion and Wait alike, so both work out their target from x_ and
    // y_ before they call this.
    if (wait.moved) {
      x_ = wait.x;
      y_ = wait.y;
    }
    Push(std::move(wait));
  }

  void Token(std::string_view token) {
    const char letter = token[0];
    if (letter == 't') return Timer(token);
    if (letter == 'm') return Motion(token);
    for (const pc::WaitKind kind : kWaitKinds) {
      if (letter == WaitLetter(kind)) return Wait(kind, token);
    }
    Error("\"" + std::string(token) + "\" is no answer (t, m, r, b, p, w, k or f)");
  }

  void Timer(std::string_view token) {
    size_t at = 1;
    uint64_t delta = 0;
    if (!Digits(token, at, delta, uint64_t{1} << 62, "a timer reading")) return;
    if (at != token.size())
      return Error("\"" + std::string(token) + "\": a timer reading is t and digits");
    // Neither term is above 2^62, so the sum fits in 64 bits and can be tested after the addition.
    count_ += delta;
    if (count_ > uint64_t{1} << 62) return Error("the timer runs past any day the program can see");
    Push(TimerAnswer{count_});
  }

  void Motion(std::string_view token) {
    if (token.size() == 1) return Error("\"m\" without moves");
    const auto far_value = [](char c, int& value) {
      value = c - kFirstFarChar - kFarMove;
      return value >= -kFarMove && value <= kFarMove;
    };
    int last_px = 0;  // the move before, in pixels
    int last_dy = 0;
    for (size_t i = 1; i < token.size(); ++i) {
      const char c = token[i];
      WaitAnswer wait;
      int px = 0;
      int dy = 0;
      if (c == kFarMoveChar) {
        if (i + 2 >= token.size()) {
          return Error("\"" + std::string(token) + "\": '{' needs two characters after it");
        }
        // No difference at all has its own character, 'I', so the far form of it is refused.
        if (!far_value(token[i + 1], px) || !far_value(token[i + 2], dy) || (px == 0 && dy == 0)) {
          return Error("\"" + std::string(token) + "\": a far move is '{' and two of '!'..'q'");
        }
        // Together with the loop's own step this passes all three characters.
        i += 2;
      } else if (c < kFirstMotionChar || c > kLastMotionChar) {
        return Error("\"" + std::string(token) + "\": '" + std::string(1, c) +
                     "' is no move (they run from '!' to 'q', and '{')");
      } else {
        // Undoes MotionChars: 'R' is 49, and 49 / 9 - 4 is 1 pixel right, 49 % 9 - 4 is 0 down.
        const int index = c - kFirstMotionChar;
        px = index / kMotionSide - kSmallMove;
        dy = index % kMotionSide - kSmallMove;
      }
      // Adds the difference to the move before. From x 320, "mRI@" moves one pixel, then one more,
      // then none: 322, 324, and a third wait that is not marked as moved.
      px += last_px;
      dy += last_dy;
      last_px = px;
      last_dy = dy;
      if (px != 0 || dy != 0) {
        wait.moved = true;
        wait.x = x_ + 2 * px;
        wait.y = y_ + dy;
        if (wait.x < 0 || wait.x > kMaxX || wait.y < 0 || wait.y > kMaxY) {
          return Error("\"" + std::string(token) + "\": the pointer leaves the screen");
        }
      }
      PushWait(std::move(wait));
      if (!error_.message.empty()) return;
    }
  }

  void Wait(pc::WaitKind kind, std::string_view token) {
    WaitAnswer wait;
    wait.kind = kind;
    size_t at = 1;
    const auto bad = [&](std::string_view what) {
      Error("\"" + std::string(token) + "\": " + std::string(what));
    };
    if (at < token.size() && token[at] >= '0' && token[at] <= '9') {
      uint64_t repeat = 0;
      if (!Digits(token, at, repeat, 1'000'000'000, "a count of waits")) return;
      if (repeat == 0) return bad("a count of no waits");
      if (at != token.size()) return bad("a count of waits has nothing after it");
      // A count stays one entry, unlike a repeat, whose turns each add entries of their own.
      wait.repeat = static_cast<uint32_t>(repeat);
      return PushWait(std::move(wait));
    }
    // The fields come in one order, each at most once (keys repeat); a
    // move is a place (@) or a step from the last (+).
    const std::string_view order = "~@='^_!";
    int last_field = -1;
    while (at < token.size() && error_.message.empty()) {
      const char field = token[at++];
      const size_t place = order.find(field == '+' ? '@' : field);
      if (place == std::string_view::npos) return bad(std::string("'") + field + "' is no field");
      const int rank = static_cast<int>(place);
      // '+' takes the rank of '@', so a wait has a place or a step, not both. "=1@320,100" fails
      // since rank 2 comes before rank 1, while keys may share their rank and keep the order they
      // came in.
      if (rank < last_field || (rank == last_field && field != '\'')) {
        return bad("the fields are out of order or repeated (~ @ or + = ' ^ _ !)");
      }
      last_field = rank;
      uint64_t a = 0;
      uint64_t b = 0;
      const auto pair = [&](uint64_t most_a, uint64_t most_b, std::string_view what) {
        if (!Digits(token, at, a, most_a, what)) return false;
        if (at >= token.size() || token[at] != ',') {
          bad(std::string(what) + " is two numbers with a comma");
          return false;
        }
        ++at;
        return Digits(token, at, b, most_b, what);
      };
      switch (field) {
        case '~':
          if (!Digits(token, at, a, 86'400'000, "how long it lasted (ms)")) return;
          if (a == 0) return bad("a wait noted as lasting no time");
          wait.lasted_ms = static_cast<uint32_t>(a);
          break;
        case '@':
          if (!pair(kMaxX, kMaxY, "the pointer's place")) return;
          if (a % 2 != 0) return bad("the pointer's x is always even");
          wait.moved = true;
          wait.x = static_cast<int>(a);
          wait.y = static_cast<int>(b);
          break;
        case '+': {
          int64_t step[2] = {0, 0};
          for (int i = 0; i < 2; ++i) {
            // The sign is taken off first because Digits reads digits only: in "+-2,1" the step is
            // -2 and 1.
            const bool negative = at < token.size() && token[at] == '-';
            if (negative) ++at;
            if (!Digits(token, at, a, kMaxX, "the pointer's step")) return;
            step[i] = negative ? -static_cast<int64_t>(a) : static_cast<int64_t>(a);
            if (i == 0) {
              if (at >= token.size() || token[at] != ',') {
                return bad("the pointer's step is two numbers with a comma");
              }
              ++at;
            }
          }
          // The step is told from the place after the last move, whichever token gave it, and the
          // result must meet the same rules as a place: on the screen, with x even.
          const int64_t x = x_ + step[0];
          const int64_t y = y_ + step[1];
          if (x < 0 || x > kMaxX || y < 0 || y > kMaxY) return bad("the pointer leaves the screen");
          if (x % 2 != 0) return bad("the pointer's x is always even");
          if (step[0] == 0 && step[1] == 0) return bad("a step that goes nowhere");
          wait.moved = true;
          wait.x = static_cast<int>(x);
          wait.y = static_cast<int>(y);
          break;
        }
        case '=':
          if (!Digits(token, at, a, 7, "the buttons")) return;
          wait.buttons = static_cast<uint16_t>(a);
          break;
        case '\'':
          if (!pair(255, 255, "a key")) return;
          wait.keys.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
          if (wait.keys.size() > pc::Keyboard::kCapacity) {
            return bad("more keys than the buffer holds");
          }
          break;
        case '^':
          if (!Digits(token, at, a, 1'000'000, "keys dropped")) return;
          wait.dropped = static_cast<uint32_t>(a);
          break;
        case '_':
          if (!Digits(token, at, a, 1'000'000, "presses without a key")) return;
          wait.keyless = static_cast<uint32_t>(a);
          break;
        case '!':
          wait.close = true;
          break;
      }
    }
    if (!error_.message.empty()) return;
    // A bare letter passes because its token has length 1, and a wait that gave nothing but lasted
    // a while passes by its lasted_ms.
    if (wait.gave_nothing() && wait.lasted_ms == 0 && token.size() > 1) {
      return bad("a wait that gave nothing has no fields");
    }
    PushWait(std::move(wait));
  }

  std::string_view text_;
  size_t at_ = 0;
  uint32_t line_ = 0;
  Recording recording_;
  ParseError error_;
  // The sum of the timer differences so far, which is the full reading that Timer stores.
  uint64_t count_ = 0;
  uint64_t answers_ = 0;
  // The pointer's place after the last wait read. It runs on from token to token and line to line.
  int x_ = kStartX;
  int y_ = kStartY;
  bool closed_ = false;
};

}  // namespace

// Returns nothing when the size is within bounds, the limit itself included. The shift by 20 turns
// bytes into MiB for the message.
std::optional<std::string> SizeProblem(uint64_t bytes) {
  if (bytes <= kMaxRecordingBytes) return std::nullopt;
  return "it is " + std::to_string(bytes) + " bytes; a recording is at most " +
         std::to_string(kMaxRecordingBytes >> 20) + " MiB";
}

std::variant<Recording, ParseError> Parse(std::string_view text) {
  return Parser(text).Run();
}

}  // namespace recording
