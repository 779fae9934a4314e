#pragma once
// vqFramePictures: the twelve bitmaps every workspace frame draws with (thumb pieces, the tab
// caps and middles, the close box), loaded once by the frame window and shared by its frames.
// A picture that the resources do not hold is empty and measures 0 by 0; frames then draw only
// their background and measure no tabs.

#include <array>
#include <memory>

class vqPicture;

class vqFramePictures {
  public:
    static constexpr int kFirstId = 22000;
    static constexpr int kThumbLeft = 22000;
    static constexpr int kThumbFill = 22001;
    static constexpr int kThumbGrip = 22002;
    static constexpr int kThumbRight = 22003;
    static constexpr int kSelectedLeft = 22004;
    static constexpr int kSelectedMiddle = 22005;
    static constexpr int kSelectedRight = 22006;
    static constexpr int kOtherLeft = 22007;
    static constexpr int kOtherMiddle = 22008;
    static constexpr int kOtherRight = 22009;
    static constexpr int kCloseBox = 22010;
    static constexpr int kCloseBoxSpare = 22011;
    static constexpr int kCount = 12;

    vqFramePictures();
    ~vqFramePictures();
    vqFramePictures(const vqFramePictures&) = delete;
    vqFramePictures& operator=(const vqFramePictures&) = delete;

    // The picture of a resource id 22000 to 22011; null outside or when it is not loaded.
    vqPicture* get(int id) const;
    int width(int id) const;
    int height(int id) const;

  private:
    std::array<std::unique_ptr<vqPicture>, kCount> pictures_;
};
