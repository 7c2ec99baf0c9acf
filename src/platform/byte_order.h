// Little-endian integers in file bytes. Every on-disk layout of the data
// files is decoded and encoded field by field through these two cursors;
// nothing is ever cast over bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The bytes of a text or record buffer held in chars, as the file writers
// take them.
inline std::span<const std::uint8_t> AsBytes(std::span<const char> chars) {
  return {reinterpret_cast<const std::uint8_t*>(chars.data()), chars.size()};
}

// Reads from a byte span. A read past the end yields zeros and marks the
// reader as short, so a caller can decode a whole layout and check once.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
      : bytes_(bytes), position_(position) {}

  std::size_t Position() const { return position_; }
  bool Short() const { return short_; }
  bool Has(std::size_t count) const {
    return position_ <= bytes_.size() && bytes_.size() - position_ >= count;
  }
  void Seek(std::size_t position) { position_ = position; }
  void Skip(std::size_t count) {
    if (!Has(count)) short_ = true;
    position_ += count;
  }

  std::uint8_t U8() {
    if (!Has(1)) {
      short_ = true;
      ++position_;
      return 0;
    }
    return bytes_[position_++];
  }
  std::uint16_t U16() {
    const std::uint16_t low = U8();
    return static_cast<std::uint16_t>(low | (U8() << 8));
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | (static_cast<std::uint32_t>(U16()) << 16);
  }
  template <typename Byte, std::size_t N>
  void Bytes(std::array<Byte, N>& out) {
    for (auto& b : out) b = static_cast<Byte>(U8());
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
  bool short_ = false;
};

// Appends to a byte vector.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::size_t Position() const { return out_.size(); }
  void U8(std::uint8_t value) { out_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value & 0xFF));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  template <typename Byte, std::size_t N>
  void Bytes(const std::array<Byte, N>& in) {
    for (auto b : in) U8(static_cast<std::uint8_t>(b));
  }
  void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace platform
