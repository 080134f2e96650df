// 32-bit Windows calls window procedures and callbacks with a stack aligned
// to 4 bytes only; Wine always aligns it to 16, which hides code that relies
// on more. These tests enter the program through a trampoline that
// misaligns the stack on purpose, as Windows may, and load and paint photos
// (the reader's SSE rows among them) from there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "win/handles.h"
#include "picture/bitmap.h"
#include "solo_photo.h"
#include "test_support.h"

// Calls proc(window, message, wparam, lparam) with the stack pointer at the
// call `offset` bytes short of a 16-byte boundary (0 is the aligned case).
extern "C" LRESULT fenwisp_call_misaligned(WNDPROC proc, HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam, unsigned offset);
asm(R"(
    .text
    .globl _fenwisp_call_misaligned
_fenwisp_call_misaligned:
    pushl %ebp
    movl  %esp, %ebp
    movl  28(%ebp), %ecx
    andl  $-16, %esp
    subl  %ecx, %esp
    subl  $16, %esp
    movl  12(%ebp), %eax
    movl  %eax, 0(%esp)
    movl  16(%ebp), %eax
    movl  %eax, 4(%esp)
    movl  20(%ebp), %eax
    movl  %eax, 8(%esp)
    movl  24(%ebp), %eax
    movl  %eax, 12(%esp)
    call  *8(%ebp)
    movl  %ebp, %esp
    popl  %ebp
    ret
)");

namespace fenwisp {
namespace {

unsigned Photo(int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : static_cast<unsigned>(x * 7) << 16 | static_cast<unsigned>(y * 3) << 8 | 0x40u; }

// Entered through the trampoline as the system would enter a callback: loads
// the photo at the path `lparam` into the form `wparam`.
LRESULT CALLBACK LoadPhotoEntry(HWND, UINT, WPARAM wparam, LPARAM lparam) {
  reinterpret_cast<TMainForm*>(wparam)->LoadPhoto(*reinterpret_cast<const std::string*>(lparam));
  return 1;
}

// Reads a file into a bitmap: the reader and the band-by-band conversion.
LRESULT CALLBACK DecodeEntry(HWND, UINT, WPARAM wparam, LPARAM lparam) {
  reinterpret_cast<Bitmap*>(wparam)->LoadFromFile(*reinterpret_cast<const std::string*>(lparam));
  return 1;
}

TEST(StackAlignment, LoadingAndPaintingWorkOnAStackWindowsMisaligns) {
  test::CollectedErrors().clear();
  test::TempDir dir;
  auto form = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir.File("Fenwisp.exe"));
  form->Create(App().Handle());
  test::CollectedErrors().clear();  // no photo beside it: that error is not ours here
  const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC));
  const WindowDc screen;
  const UniqueMemoryDc memory_dc(CreateCompatibleDC(screen.get()));
  const HDC memory = memory_dc.get();
  const UniqueBitmap target(CreateCompatibleBitmap(screen.get(), 37, 20));
  const SelectGuard select(memory, target.get());

  // 37 pixels wide: the SSE rows and their scalar tails both run. The
  // 32-bit file is top-down: bottom-up 32-bit rows go to the screen as
  // they are stored, without a row conversion.
  for (const int bits : {24, 32}) {
    const std::string path = dir.File("photo" + std::to_string(bits) + ".bmp");
    test::WriteFile(path, test::MakeBmp(bits, bits == 32, 37, 20, Photo));
    for (const unsigned offset : {0u, 4u, 8u, 12u}) {
      SCOPED_TRACE(std::to_string(bits) + "-bit, stack off by " + std::to_string(offset));
      Bitmap bitmap;
      fenwisp_call_misaligned(&DecodeEntry, nullptr, 0, reinterpret_cast<WPARAM>(&bitmap),
                              reinterpret_cast<LPARAM>(&path), offset);
      EXPECT_EQ(bitmap.Width(), 37);
      EXPECT_EQ(bitmap.Pixel(36, 19), RGB(36 * 7, 19 * 3, 0x40));

      form->SetClientSize(1, 1);
      fenwisp_call_misaligned(&LoadPhotoEntry, nullptr, 0, reinterpret_cast<WPARAM>(form.get()),
                              reinterpret_cast<LPARAM>(&path), offset);
      EXPECT_EQ(form->ClientWidth(), 37);
      EXPECT_EQ(form->TransparentColorValue(), RGB(0, 0xFF, 0));

      // The window procedure itself, entered as the system enters it: a
      // paint, and a print into a memory bitmap whose pixels are read back.
      InvalidateRect(form->Handle(), nullptr, TRUE);
      fenwisp_call_misaligned(proc, form->Handle(), WM_PAINT, 0, 0, offset);
      PatBlt(memory, 0, 0, 37, 20, BLACKNESS);
      fenwisp_call_misaligned(proc, form->Handle(), WM_PRINTCLIENT,
                              reinterpret_cast<WPARAM>(memory), PRF_CLIENT, offset);
      EXPECT_EQ(GetPixel(memory, 10, 5), RGB(10 * 7, 5 * 3, 0x40));
    }
  }
  form->Destroy();
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
