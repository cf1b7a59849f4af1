// The pictures of bench/snap-corpus and their list (corners.txt, made by
// tools/make-snap-corpus.py): for the snapping benchmark and the end-to-end test.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "core/snap_detect.h"

struct CCorpusPoint {
    std::string picture;
    double x;
    double y;
    bool faint;    // a light line beside a dark border
};

struct CSnapCorpus {
    std::vector<std::string> order;                  // the pictures as listed
    std::map<std::string, std::string> classOf;      // rendered, compressed, scaled, photo, screen, ...
    std::map<std::string, CSnapImage> pictures;
    std::vector<CCorpusPoint> corners;               // true corners
    std::vector<CCorpusPoint> quiet;                 // release points where nothing should pull
};

// Reads folder/corners.txt and every picture it lists; false with a message on stderr if one fails.
// Paths are UTF-8.
bool LoadSnapCorpus(const std::string& folder, CSnapCorpus& corpus);

// Reads an uncompressed 8-bit (palette) or 24-bit BMP.
bool ReadBmp(const std::string& path, CSnapImage& image);

// A command line's wide text as UTF-8, for the paths above.
std::string Utf8Of(const wchar_t* text);
