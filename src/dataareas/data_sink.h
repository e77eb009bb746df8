#pragma once
// Where the data renderers' lines and pictures go. The lines are appended
// to the text of a DataOutput; its sink hears of each one once it is
// written, and is offered every picture, which it takes or refuses.
#include <cstdint>
#include <string>

// A bit-pattern area drawn as a one-bit BMP picture.
struct PictureRequest {
    std::string file_name;  // "LABEL.bmp", or "ImgXXXX.bmp" for an area without a label
    std::string bytes;      // the whole picture file
    uint16_t address = 0;   // the area's first address
};

class DataSink {
public:
    // A line for address has been appended; labelled when a label line came
    // before it.
    virtual void line_written(uint16_t address, bool labelled) = 0;
    // True when the picture was taken (its bytes may be consumed): its
    // "#INCBIN" line is written then; otherwise the area is listed as bit
    // patterns in its place.
    virtual bool take_picture(PictureRequest& request) = 0;

protected:
    ~DataSink() = default;
};
