#pragma once
// A contact sheet: pictures (read back from PNG files) laid out in a grid of equal cells, each
// scaled down to the cell and captioned under it, written as one PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shots {

class SheetGrid {
 public:
  // Cells of cellWidth x cellHeight pixels (the picture), captionHeight pixels of caption under
  // each, `columns` to a row.
  SheetGrid(int columns, int cellWidth, int cellHeight, int captionHeight)
      : columns_(columns), cellW_(cellWidth), cellH_(cellHeight), captionH_(captionHeight) {}

  // A picture file and its caption; a file that cannot be read leaves its cell dark red.
  void Add(std::filesystem::path picture, std::string caption) {
    cells_.push_back({std::move(picture), std::move(caption)});
  }
  // The captions drawn with the TrueType face at `font`. False with a printed reason on failure.
  bool Write(const std::filesystem::path& file, const std::filesystem::path& font) const;

 private:
  struct Cell {
    std::filesystem::path picture;
    std::string caption;
  };
  int columns_, cellW_, cellH_, captionH_;
  std::vector<Cell> cells_;
};

}  // namespace shots
