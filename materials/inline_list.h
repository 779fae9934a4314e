#pragma once
// InlineList: an append-only list that keeps its first N elements inside itself and only the
// ones beyond on the heap. The shading collects the layers of a channel or of a material stack
// for every sample it shades; stacks are almost always shallow, so the usual sample touches no
// allocator at all.

#include <vector>

template <class T, int N>
class InlineList {
  public:
    void push(const T& value) {
        if (count_ < N) {
            local_[count_] = value;
        } else {
            more_.push_back(value);
        }
        ++count_;
    }
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    T& operator[](int i) { return i < N ? local_[i] : more_[size_t(i - N)]; }
    const T& operator[](int i) const { return i < N ? local_[i] : more_[size_t(i - N)]; }
    const T& back() const { return (*this)[count_ - 1]; }

  private:
    T local_[N];
    std::vector<T> more_;
    int count_ = 0;
};
