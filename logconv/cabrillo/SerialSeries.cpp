// Bands and transmitter IDs of contact lines.
#include "logconv/cabrillo/SerialSeries.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

#include "logconv/base/ByteScan.h"

namespace logconv {

namespace {

struct BandRange {
  std::int64_t lowKhz;
  std::int64_t highKhz;
  std::string_view band;
  std::string_view designator;  // as Cabrillo also allows it in the field, from 50 MHz up
};

// The Cabrillo format, its QSO: frequency field: kHz for 1.8 to 28 MHz, kHz or the band
// designator 50, 70, 144, 222, 432, 902, 1.2G ... above; the ranges are the amateur bands.
constexpr std::array<BandRange, 19> kBands{{
    {1800, 2000, "160m", ""},
    {3500, 4000, "80m", ""},
    {7000, 7300, "40m", ""},
    {14000, 14350, "20m", ""},
    {21000, 21450, "15m", ""},
    {28000, 29700, "10m", ""},
    {50000, 54000, "6m", "50"},
    {70000, 71000, "4m", "70"},
    {144000, 148000, "2m", "144"},
    {222000, 225000, "1.25m", "222"},
    {420000, 450000, "70cm", "432"},
    {902000, 928000, "33cm", "902"},
    {1240000, 1300000, "23cm", "1.2G"},
    {2300000, 2450000, "13cm", "2.3G"},
    {3300000, 3500000, "9cm", "3.4G"},
    {5650000, 5925000, "6cm", "5.7G"},
    {10000000, 10500000, "3cm", "10G"},
    {24000000, 24250000, "1.2cm", "24G"},
    {47000000, 47200000, "6mm", "47G"},
}};

// Above 47 GHz Cabrillo names the bands only.
constexpr std::array<std::string_view, 5> kHighDesignators{"75G", "122G", "134G", "241G", "LIGHT"};

}  // namespace

std::optional<std::string_view> BandOfFrequency(std::string_view field) {
  std::int64_t khz = 0;
  const auto [end, failed] = std::from_chars(field.data(), field.data() + field.size(), khz);
  const bool number = failed == std::errc() && end == field.data() + field.size() &&
                      !field.empty() && field[0] != '-';
  if (number) {
    // Most fields are kHz. A designator in digits alone ("144") lies in no band's kHz, so it
    // is looked for only among the numbers that are none.
    for (const BandRange& range : kBands) {
      if (khz >= range.lowKhz && khz <= range.highKhz) return range.band;
    }
    for (const BandRange& range : kBands) {
      if (!range.designator.empty() && field == range.designator) return range.band;
    }
    return std::nullopt;
  }
  for (const BandRange& range : kBands) {
    if (!range.designator.empty() && SameUpperAscii(field, range.designator)) return range.band;
  }
  for (const std::string_view designator : kHighDesignators) {
    if (SameUpperAscii(field, designator)) return designator;
  }
  return std::nullopt;
}

namespace {

// The fields that begin in a mask of their first bytes, counted up to three, all that the ID
// needs: x86-64 without POPCNT has no instruction for a full count, and a call costs more.
int FieldsUpToThree(std::uint64_t begins) {
  int count = 0;
  for (; begins != 0 && count < 3; begins &= begins - 1) ++count;
  return count;
}

// Where the transmitter ID of a contact line stands; npos for a line without one.
std::size_t TransmitterIdAt(const Text& line, const ContactFields& fields) {
  // Frequency, mode, date, time, call, report, exchange, call, report, exchange: the
  // transmitter ID is an eleventh field or later, the line's last. A line of ten fields or
  // more has its first eight walked already; only the rest is walked here.
  if (fields.count < ContactFields::kMaxCounted) return Text::npos;
  std::size_t from = fields.end[7];
  int after = 0;
  std::size_t lastBegin = 0;
  std::size_t lastEnd = 0;
  // The tail of a contact line (the received report and exchange, the ID) mostly fits one
  // step of 64 bytes: its blanks as a mask, and from it where its fields begin and end.
  if (line.size() - from <= 64) {
    const std::size_t size = line.size() - from;
    const std::uint64_t all = size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
    const std::uint64_t inFields = ~MaskOfEither64(line.data() + from, size, ' ', '\t') & all;
    // The byte at from ends the eighth field, so none runs on into the tail.
    const std::uint64_t begins = inFields & ~(inFields << 1);
    if (begins == 0) return Text::npos;
    after = FieldsUpToThree(begins);
    const int last = 63 - std::countl_zero(begins);
    const std::uint64_t afterLast = ~inFields & all & ~((std::uint64_t{2} << last) - 1);
    lastBegin = from + static_cast<std::size_t>(last);
    lastEnd =
        afterLast == 0 ? line.size() : from + static_cast<std::size_t>(std::countr_zero(afterLast));
    from = line.size();
  }
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  for (std::size_t at = from; at < line.size();) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) break;
    lastBegin = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    lastEnd = at;
    ++after;
  }
  if (after < 3 || lastEnd - lastBegin != 1) return Text::npos;
  return line[lastBegin] >= '0' && line[lastBegin] <= '9' ? lastBegin : Text::npos;
}

}  // namespace

std::optional<char> TransmitterOf(const Text& line, const ContactFields& fields) {
  const std::size_t at = TransmitterIdAt(line, fields);
  if (at == Text::npos) return std::nullopt;
  return line[at];
}

std::optional<std::int64_t> SerialValueOf(std::string_view group) {
  while (group.size() > 1 && group[0] == '0') group.remove_prefix(1);
  std::int64_t value = 0;
  if (group.empty() || group.size() > 9) return std::nullopt;
  for (const char c : group) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view FrequencyOf(const Text& line, const ContactFields& fields) {
  if (fields.count < 1) return {};
  return std::string_view(line).substr(fields.begin[0], fields.end[0] - fields.begin[0]);
}

std::optional<std::string_view> SeriesNameOf(SerialSeries kind, const Text& line,
                                             const ContactFields& fields) {
  switch (kind) {
    case SerialSeries::kWholeLog:
      return std::string_view();
    case SerialSeries::kPerBand:
      return BandOfFrequency(FrequencyOf(line, fields));
    case SerialSeries::kPerTransmitter:
      if (const std::size_t at = TransmitterIdAt(line, fields); at != Text::npos) {
        return std::string_view(line).substr(at, 1);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace logconv
