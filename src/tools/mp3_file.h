#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace vyro {

// One MP3 file: its ID3v1 tag (the last 128 bytes) and the facts of its first MPEG-1 Layer III
// frame header. Giving a file name resets everything and reads the file once; the tag is edited in
// memory and written back with WriteTag. No file stays open between calls; WriteTag and ClearTag
// write only to the file that was read (the same device and inode), never to another file put
// under its name since.
//
// Tag texts are Latin-1 in the file and UTF-8 here: a text set here is cut to its field's width
// in Latin-1 characters (a character outside Latin-1 becomes "?") and padded with blanks; a text
// read back has its trailing blanks removed (other trailing bytes, such as zeros, stay).
class cIDV3 {
 public:
  cIDV3();

  // Decoded header values (reset values: 0 and empty texts).
  const std::string& InfoString() const { return infoString_; }
  int32_t FileBytes() const { return fileBytes_; }
  int16_t Seconds() const { return seconds_; }
  int16_t MpegVersion() const { return mpegVersion_; }    // 1, 2, 25; 0 for the reserved code
  int16_t LayerVersion() const { return layerVersion_; }  // 1, 2, 3; 0 for the reserved code
  int16_t Kbits() const { return kbits_; }
  // From a "Xing" or "Info" header; without one, the frames counted one after another from the
  // first (0 when the first frame's length is not known: free format or no usable sample rate).
  int32_t Frames() const { return frames_; }
  int32_t Hz() const { return hz_; }
  const std::string& Mode() const { return mode_; }
  const std::string& PrivateBit() const { return privateBit_; }
  const std::string& CRCs() const { return crcs_; }
  const std::string& Copyrighted() const { return copyrighted_; }
  const std::string& Original() const { return original_; }
  const std::string& Emphasis() const { return emphasis_; }
  int16_t Channels() const { return channels_; }

  // The file described. Setting it resets every value; an existing file is then read (tag, then
  // header); a name that is not a readable file leaves the name empty.
  const std::string& Filename() const { return filename_; }
  void Filename(const std::string& path);
  // Whether the name still leads to the file that was read.
  bool SameFileAsRead() const;

  // A file as the system tells it from any other.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  // The comment. On a tag that holds a track number (ID3v1.1: the comment's 29th byte zero, its
  // 30th the number), a text set takes the first 28 bytes and the track number stays.
  std::string Comments() const { return field(comment_); }
  void Comments(std::string_view text);
  // The ID3v1.1 track number, 0 when the tag holds none.
  uint8_t Track() const;
  std::string Year() const { return field(year_); }
  void Year(std::string_view text) { setField(year_, text); }
  std::string Album() const { return field(album_); }
  void Album(std::string_view text) { setField(album_, text); }
  std::string Artist() const { return field(artist_); }
  void Artist(std::string_view text) { setField(artist_, text); }
  std::string Title() const { return field(title_); }
  void Title(std::string_view text) { setField(title_, text); }
  uint8_t Genre() const { return genre_; }
  void Genre(uint8_t genre) { genre_ = genre; }

  // Blanks the file's tag: 127 zero bytes over marker and texts, the genre byte and the file's
  // length kept. False when there is no file or no tag, or the write fails.
  bool ClearTag();
  // True when the file's last 128 bytes begin with "TAG" in any letter case.
  bool HasTag() const;
  // Writes the record as the file's tag: over the old tag, or appended when there is none.
  bool WriteTag();

  // The name of ID3v1 genre 0 to 147; "Unknown" for any other number.
  static std::string GenreText(int iGenreID);
  static constexpr int GenreCount = 148;
  // Fills a drop-down list (anything with clear(), addItem(const char*) and setCurrentIndex(int))
  // with the 148 names in number order and selects `iWhich` (row 0 when out of range).
  template <class Combo>
  static void FillComboGenre(Combo& inCombo, int iWhich) {
    if (iWhich < 0 || iWhich >= GenreCount) iWhich = 0;
    inCombo.clear();
    for (int i = 0; i < GenreCount; ++i) inCombo.addItem(GenreText(i).c_str());
    inCombo.setCurrentIndex(iWhich);
  }

  // The 128 bytes the tag record makes, as WriteTag writes them.
  std::string TagBytes() const;

  // Describes bytes held in memory as if they were a file's whole content (Filename stays empty).
  void LoadBytes(std::string_view bytes);

  // Where the reader takes its bytes from: a file, or memory.
  class Source {
   public:
    virtual ~Source() = default;
    virtual int64_t length() const = 0;
    // Reads up to `n` bytes at `offset`; returns how many arrived (0 past the end or on failure).
    virtual size_t read(int64_t offset, void* buffer, size_t n) const = 0;
  };

 private:
  template <size_t N>
  using Field = std::array<char, N>;
  template <size_t N>
  static std::string field(const Field<N>& f);
  template <size_t N>
  static void setField(Field<N>& f, std::string_view utf8);

  void ResetFields();
  void LoadFile(const Source& source);
  void ReadFrameHeader(const Source& source);
  bool DecodeHeader(const unsigned char header[4]);

  std::string filename_;
  Identity identity_;
  std::string infoString_;
  int32_t fileBytes_ = 0;
  int16_t seconds_ = 0;
  int16_t mpegVersion_ = 0;
  int16_t layerVersion_ = 0;
  int16_t kbits_ = 0;
  int32_t frames_ = 0;
  int32_t hz_ = 0;
  std::string mode_, privateBit_, crcs_, copyrighted_, original_, emphasis_;
  int16_t channels_ = 0;

  Field<30> title_, artist_, album_, comment_;
  Field<4> year_;
  uint8_t genre_ = 12;
};

}  // namespace vyro
