#pragma once

// The standard place of a child screen: beside the main window's left menu bar and under
// its top bar.  Computed once at start from the primary screen's size; list, document
// and query screens read it when they are created.
namespace platform {

struct FormBounds {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
};

// The bounds computed at start (all zero before).
const FormBounds& formBounds();
// Computes them from the screen size: width - 209, height - 190, at (207, 121).
void initFormBounds(int screenWidth, int screenHeight);

}  // namespace platform
