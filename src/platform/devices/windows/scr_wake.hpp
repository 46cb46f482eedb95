#pragma once
// What ends the running screen saver: any key, any mouse button or wheel, and a move of the mouse
// by more than a few pixels from where it stood when the saver started. The first position the
// saver hears of is that place: a window gets a mouse move as soon as it appears under the
// pointer, and a mouse lying on a desk that shakes moves by a pixel or two. It ends too when
// another program takes the foreground, but only once the saver has had it: a saver that has not
// yet been brought to the front is not left.
namespace pluvaro {

class ScrWake {
 public:
  static constexpr int toleratedPixels = 4;

  // The pointer is at (x, y) on the screen: whether that ends the saver.
  bool mouseAt(int x, int y);
  // The saver's program became the active one (`active`) or stopped being it: whether that ends
  // the saver.
  bool activeProgram(bool active);

 private:
  bool placed_ = false;
  int x_ = 0, y_ = 0;
  bool beenActive_ = false;
};

}  // namespace pluvaro
