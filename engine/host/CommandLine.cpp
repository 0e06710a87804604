/*
 * Parses command-line arguments against a table of options and prints the table as help. The
 * factory functions wrap a target or callback into an option whose Apply returns an empty string
 * on success and the reason on failure. ParseCommandLine finds the option for an argument, takes a
 * value if its kind allows one, and calls Apply at once. Since the factories capture targets by
 * reference, those variables must outlive the table.
 */
#include "engine/host/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

bool IsOptionLike(const std::string& arg) { return arg.rfind("--", 0) == 0; }

std::string RangeText(int64_t lo, int64_t hi) {
  // An upper bound of INT64_MAX means no limit to the reader, so the number is left out of the
  // message.
  if (hi == INT64_MAX) return "a whole number, " + std::to_string(lo) + " or more";
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  // strtoll skips leading whitespace by itself, so " 5" has to be refused here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The end pointer must reach the terminator: "12x" stops at the x and fails, as does a lone "-",
  // where nothing is converted. The target is written only after these checks.
  if (*end != '\0' || errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(text.c_str(), &end);
  // strtof accepts words such as "inf" and "nan", which the finite check turns away.
  if (*end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  out = v;
  return true;
}

CommandOption SwitchOption(std::string name, std::string help, bool& target) {
  return SwitchOption(std::move(name), std::move(help), [&target] { target = true; });
}

CommandOption SwitchOption(std::string name, std::string help, std::function<void()> apply) {
  // Adapts a callback without arguments to the common Apply form; the value is ignored and the
  // switch reports success.
  return {std::move(name), "", CommandOption::ValueKind::None, std::move(help), [apply](const std::string&) {
            apply();
            return std::string();
          }};
}

CommandOption ValueOption(std::string name, std::string placeholder, std::string help,
                          std::function<std::string(const std::string&)> apply) {
  return {std::move(name), std::move(placeholder), CommandOption::ValueKind::Required, std::move(help),
          std::move(apply)};
}

CommandOption OptionalValueOption(std::string name, std::string placeholder, std::string help,
                                  std::function<std::string(const std::string&)> apply) {
  return {std::move(name), std::move(placeholder), CommandOption::ValueKind::Optional, std::move(help),
          std::move(apply)};
}

CommandOption TextOption(std::string name, std::string placeholder, std::string help, std::string& target) {
  return ValueOption(std::move(name), std::move(placeholder), std::move(help), [&target](const std::string& v) {
    if (v.empty()) return std::string("must not be empty");
    target = v;
    return std::string();
  });
}

CommandOption IntOption(std::string name, std::string placeholder, std::string help, int64_t lo, int64_t hi,
                        int64_t& target) {
  return ValueOption(std::move(name), std::move(placeholder), std::move(help), [&target, lo, hi](const std::string& v) {
    int64_t n = 0;
    // The allowed range itself serves as the reason, which the parser puts after "bad <option>".
    if (!ParseInt(v, lo, hi, n)) return RangeText(lo, hi);
    target = n;
    return std::string();
  });
}

CommandOption IntOption(std::string name, std::string placeholder, std::string help, int64_t lo, int64_t hi,
                        int32_t& target) {
  // Narrowing the bounds first keeps the cast below lossless and the message true: an upper bound
  // of INT64_MAX becomes 2147483647 and is then named in the text.
  lo = std::max<int64_t>(lo, INT32_MIN);
  hi = std::min<int64_t>(hi, INT32_MAX);
  return ValueOption(std::move(name), std::move(placeholder), std::move(help), [&target, lo, hi](const std::string& v) {
    int64_t n = 0;
    if (!ParseInt(v, lo, hi, n)) return RangeText(lo, hi);
    target = static_cast<int32_t>(n);
    return std::string();
  });
}

// Stops at the first error with false and a message. Options before it have already been applied,
// and an option given twice is applied twice, so for a stored value the later one wins.
bool ParseCommandLine(const CommandTable& table, const std::vector<std::string>& args, std::string& error) {
  error.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Names must match exactly, so an argument of the form "--name=value" does not find the option
    // "--name".
    auto it = std::find_if(table.begin(), table.end(), [&](const CommandOption& o) { return o.Name == arg; });
    if (it == table.end()) {
      error = IsOptionLike(arg) || arg.rfind('-', 0) == 0 ? "unknown option '" + arg + "'"
                                                          : "unexpected argument '" + arg + "'";
      return false;
    }
    std::string value;
    bool hasNext = i + 1 < args.size();
    if (it->Kind == CommandOption::ValueKind::Required) {
      // A double dash alone marks an option here, so "-5" can be given as a value while a
      // following "--name" counts as a forgotten one.
      if (!hasNext || IsOptionLike(args[i + 1])) {
        error = arg + " needs a value (" + it->Placeholder + ")" +
                (hasNext ? ", not the option '" + args[i + 1] + "'" : std::string());
        return false;
      }
      // Advancing i consumes the value, so the loop does not read it as an option next.
      value = args[++i];
    } else if (it->Kind == CommandOption::ValueKind::Optional) {
      // Without a usable next argument the value stays empty and Apply gets the empty string; an
      // option that follows is left for the next round.
      if (hasNext && !IsOptionLike(args[i + 1])) value = args[++i];
    }
    if (std::string why = it->Apply(value); !why.empty()) {
      error = "bad " + arg + (value.empty() ? std::string() : " '" + value + "'") + ": " + why;
      return false;
    }
  }
  return true;
}

std::string CommandLineUsage(const CommandTable& table) {
  auto head = [](const CommandOption& o) {
    std::string h = o.Name;
    if (o.Kind == CommandOption::ValueKind::Required) h += " " + o.Placeholder;
    if (o.Kind == CommandOption::ValueKind::Optional) h += " [" + o.Placeholder + "]";
    return h;
  };
  // The first pass finds the longest head so that the help texts line up. With a width of 12, a
  // head of 6 characters is followed by 8 spaces and the longest by 2.
  size_t width = 0;
  for (const auto& o : table) width = std::max(width, head(o).size());
  std::string out;
  for (const auto& o : table) {
    std::string h = head(o);
    out += "  " + h + std::string(width - h.size() + 2, ' ') + o.Help + "\n";
  }
  return out;
}

}  // namespace engine
