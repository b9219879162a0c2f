#pragma once

#include "support/fake_desktop.h"

namespace quillmere::testing {

// The desktop the form pictures are taken over: the pointer at rest on a
// window with a title of some length and an accelerator mark, which the
// form describes at its first look.
class FormPictureDesktop : public FakeDesktop {
  public:
    FormPictureDesktop() {
        AddWindow(0x2A, {560, 470, 920, 590}, "Notes - &Meeting at ten", "NoteWindow");
        Pointer = {700, 520};
    }
};

}  // namespace quillmere::testing
