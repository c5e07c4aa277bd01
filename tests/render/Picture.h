#pragma once
// A screenshot read back with stb_image, and the colour statistics the picture tests look at.

#include <stb_image.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;  // 0..255
};

class Picture {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top

    bool Load(const std::string& path)
    {
        int channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!pixels)
            return false;
        rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(pixels);
        return true;
    }

    Rgb At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {static_cast<double>(rgb[i]), static_cast<double>(rgb[i + 1]), static_cast<double>(rgb[i + 2])};
    }

    // The mean colour of the rectangle given in fractions of the picture (x0, y0 top-left).
    Rgb Mean(double x0, double y0, double x1, double y1) const
    {
        Rgb sum;
        long count = 0;
        Visit(x0, y0, x1, y1, [&](const Rgb& c) {
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++count;
        });
        if (count)
            sum = {sum.r / count, sum.g / count, sum.b / count};
        return sum;
    }

    // The share (0..1) of the rectangle's pixels for which `test` holds.
    double Share(double x0, double y0, double x1, double y1, const std::function<bool(const Rgb&)>& test) const
    {
        long hits = 0;
        long count = 0;
        Visit(x0, y0, x1, y1, [&](const Rgb& c) {
            hits += test(c) ? 1 : 0;
            ++count;
        });
        return count ? static_cast<double>(hits) / static_cast<double>(count) : 0.0;
    }

    // The share of the rectangle's pixels that differ from `other`'s by more than `threshold` in a channel.
    double Differs(const Picture& other, double x0, double y0, double x1, double y1, double threshold) const
    {
        long hits = 0;
        long count = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const Rgb a = At(x, y);
                const Rgb b = other.At(x, y);
                hits += (std::abs(a.r - b.r) > threshold || std::abs(a.g - b.g) > threshold ||
                         std::abs(a.b - b.b) > threshold)
                            ? 1
                            : 0;
                ++count;
            }
        }
        return count ? static_cast<double>(hits) / static_cast<double>(count) : 0.0;
    }

private:
    template <class F>
    void Visit(double x0, double y0, double x1, double y1, F&& f) const
    {
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
                f(At(x, y));
        }
    }
};
