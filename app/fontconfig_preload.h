#pragma once

#include <thread>

namespace quillmere::app {

// Reading the font configuration is the longest single step before the
// window can be laid out, and the window cannot be laid out without fonts.
// Started first, it reads on another thread while the X connections open and
// Qt starts, which need no fonts; Wait is called before the first text is
// measured, so that Qt finds the configuration read and never reads it twice.
// A program that ends before Qt starts waits for it too, and gives the
// configuration back as Qt would have done at its end.
class FontconfigPreload {
  public:
    FontconfigPreload();
    ~FontconfigPreload();
    FontconfigPreload(const FontconfigPreload&) = delete;
    FontconfigPreload& operator=(const FontconfigPreload&) = delete;

    void Wait();

  private:
    std::thread reader_;
};

}  // namespace quillmere::app
