#pragma once
#include <QObject>

#include <string>

namespace vyro {
class FrmFileOpen;
namespace editing {

// The File menu's commands that add an internet stream or a web page by its address. The import
// itself is the window's AddMoviesm (import_command.cpp).
class ImportPart : public QObject {
 public:
  explicit ImportPart(FrmFileOpen& window);
  void Connect();

  // "Add Internet Movie \ Radio \ Audio Stream to Collection": the first-use hint, the address
  // asked for (the last answer offered again), and the import of the answer.
  void mnu_Stream_Click();
  // "Add Web Page to Collection": the address asked for and imported as a web page.
  void mnu_AddWeb_Click();

  // The stream address offered as the input box's default (the last answer).
  const std::string& RememberedStream() const { return rememberedStream_; }

 private:
  FrmFileOpen& w_;
  std::string rememberedStream_;
};

}  // namespace editing
}  // namespace vyro
