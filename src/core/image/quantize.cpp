#include "core/image/quantize.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace lumvex {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::size_t kMaxEntries = 256;

bool Transparent(std::uint32_t argb) { return (argb >> 24) < kTransparentBelow; }

// A colour the palette is made from: one exact colour, or all the colours of one bin of
// the histogram, with how many pixels have it and the sum of their channels.
struct Cell {
    std::array<std::uint64_t, 3> sum{};  // red, green, blue
    std::uint64_t count = 0;
    std::array<double, 3> mean{};
    std::uint8_t entry = 0;  // its palette index, once chosen
};

void AddPixel(Cell& c, std::uint32_t argb) {
    ++c.count;
    c.sum[0] += (argb >> 16) & 0xFF;
    c.sum[1] += (argb >> 8) & 0xFF;
    c.sum[2] += argb & 0xFF;
}

// The opaque colours of an image and the cell each pixel belongs to. Exact colours while
// there are few enough of them to keep (so that an image with a few hundred colours loses
// only what it must); beyond that, a histogram of six bits a channel, which tells near
// colours apart and still counts a large photo quickly.
class ColourCells {
public:
    explicit ColourCells(const Raster& image) {
        exact_ = CountExact(image);
        if (!exact_) CountBins(image);
        for (Cell& c : cells)
            for (int a = 0; a < 3; ++a) c.mean[a] = double(c.sum[a]) / double(c.count);
    }

    bool exact() const { return exact_; }
    bool anyTransparent() const { return anyTransparent_; }
    // The cell of an opaque pixel.
    Cell& of(std::uint32_t argb) { return cells[exact_ ? slotValue_[Find(argb | kOpaque)] : binCell_[BinOf(argb)]]; }

    std::vector<Cell> cells;  // exact colours in the order they were met

private:
    static constexpr std::size_t kExactLimit = 32768;
    static constexpr int kSlotBits = 16;  // twice the limit: short probes
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr int kBinBits = 6;
    static constexpr std::size_t kBins = std::size_t{1} << (3 * kBinBits);

    std::size_t Find(std::uint32_t key) const {
        std::size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
        while (slotKey_[slot] != 0 && slotKey_[slot] != key) slot = (slot + 1) & (kSlots - 1);
        return slot;
    }

    static std::size_t BinOf(std::uint32_t argb) {
        constexpr std::uint32_t mask = (1u << kBinBits) - 1;
        const std::uint32_t r = (argb >> (24 - kBinBits)) & mask, g = (argb >> (16 - kBinBits)) & mask,
                            b = (argb >> (8 - kBinBits)) & mask;
        return (r << (2 * kBinBits)) | (g << kBinBits) | b;
    }

    // False, with the cells cleared, when there are more colours than it keeps.
    bool CountExact(const Raster& image) {
        slotKey_.assign(kSlots, 0);
        slotValue_.assign(kSlots, 0);
        std::uint32_t last = 0;  // runs of one colour are common: skip the probe for them
        Cell* lastCell = nullptr;
        for (std::uint32_t p : image.argb) {
            if (Transparent(p)) {
                anyTransparent_ = true;
                continue;
            }
            const std::uint32_t key = p | kOpaque;
            if (lastCell && key == last) {
                AddPixel(*lastCell, p);
                continue;
            }
            const std::size_t slot = Find(key);
            if (slotKey_[slot] == 0) {
                if (cells.size() == kExactLimit) {
                    cells.clear();
                    return false;
                }
                slotKey_[slot] = key;
                slotValue_[slot] = static_cast<std::uint32_t>(cells.size());
                cells.emplace_back();
            }
            lastCell = &cells[slotValue_[slot]];
            last = key;
            AddPixel(*lastCell, p);
        }
        return true;
    }

    void CountBins(const Raster& image) {
        constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
        binCell_.assign(kBins, kNone);
        for (std::uint32_t p : image.argb) {
            if (Transparent(p)) {
                anyTransparent_ = true;
                continue;
            }
            std::uint32_t& c = binCell_[BinOf(p)];
            if (c == kNone) {
                c = static_cast<std::uint32_t>(cells.size());
                cells.emplace_back();
            }
            AddPixel(cells[c], p);
        }
    }

    bool exact_ = false;
    bool anyTransparent_ = false;
    std::vector<std::uint32_t> slotKey_, slotValue_;
    std::vector<std::uint32_t> binCell_;
};

struct Box {
    std::size_t begin, end;  // positions in the order of cells
    double error = 0;        // weighted squared distance of its cells to its mean
    int axis = 0;            // the channel of widest spread
};

void Measure(Box& box, const std::vector<std::uint32_t>& order, const std::vector<Cell>& cells) {
    std::array<double, 3> sum{}, sumSq{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const Cell& c = cells[order[i]];
        const double w = static_cast<double>(c.count);
        n += w;
        for (int a = 0; a < 3; ++a) {
            sum[a] += w * c.mean[a];
            sumSq[a] += w * c.mean[a] * c.mean[a];
        }
    }
    box.error = 0;
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
        const double spread = sumSq[a] - sum[a] * sum[a] / n;
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.axis = a;
        }
    }
}

// Median cut: the box with the most error is split at the weighted median of its widest
// channel until there are `entries` boxes or none can be split.
std::vector<Box> MedianCut(std::vector<std::uint32_t>& order, const std::vector<Cell>& cells, std::size_t entries) {
    std::vector<Box> boxes{{0, order.size()}};
    Measure(boxes[0], order, cells);
    while (boxes.size() < entries) {
        Box* worst = nullptr;
        for (Box& b : boxes)
            if (b.end - b.begin > 1 && (!worst || b.error > worst->error)) worst = &b;
        if (!worst) break;
        Box& box = *worst;
        const int axis = box.axis;
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) { return cells[a].mean[axis] < cells[b].mean[axis]; });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += cells[order[i]].count;
        std::uint64_t seen = 0;
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += cells[order[i]].count;
            cut = i + 1;
            if (2 * seen >= total) break;
        }
        Box upper{cut, box.end};
        box.end = cut;
        Measure(box, order, cells);
        Measure(upper, order, cells);
        boxes.push_back(upper);
    }
    return boxes;
}

std::uint32_t Channel(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint32_t>((sum + count / 2) / count);
}

std::uint8_t Nearest(const std::vector<std::uint32_t>& palette, const std::array<double, 3>& c) {
    double best = std::numeric_limits<double>::max();
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = c[0] - double((palette[i] >> 16) & 0xFF);
        const double dg = c[1] - double((palette[i] >> 8) & 0xFF);
        const double db = c[2] - double(palette[i] & 0xFF);
        const double d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return static_cast<std::uint8_t>(bestIndex);
}

// The palette of `entries` colours for the cells, each cell given its nearest entry.
std::vector<std::uint32_t> ChoosePalette(ColourCells& colours, std::size_t entries) {
    std::vector<Cell>& cells = colours.cells;
    std::vector<std::uint32_t> palette;
    if (colours.exact() && cells.size() <= entries) {
        // Few enough colours: each is an entry of its own.
        for (Cell& c : cells) {
            c.entry = static_cast<std::uint8_t>(palette.size());
            palette.push_back(kOpaque | Channel(c.sum[0], c.count) << 16 | Channel(c.sum[1], c.count) << 8 |
                              Channel(c.sum[2], c.count));
        }
        return palette;
    }
    std::vector<std::uint32_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    for (const Box& box : MedianCut(order, cells, entries)) {
        std::uint64_t n = 0;
        std::array<std::uint64_t, 3> sum{};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const Cell& c = cells[order[i]];
            n += c.count;
            for (int a = 0; a < 3; ++a) sum[a] += c.sum[a];
        }
        palette.push_back(kOpaque | Channel(sum[0], n) << 16 | Channel(sum[1], n) << 8 | Channel(sum[2], n));
    }
    // A cell takes the entry nearest its own mean, which need not be its box's.
    for (Cell& c : cells) c.entry = Nearest(palette, c.mean);
    return palette;
}

}  // namespace

IndexedRaster QuantizeTo256(const Raster& image) {
    if (image.empty() || image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return {};
    ColourCells colours(image);
    IndexedRaster out;
    out.width = image.width;
    out.height = image.height;
    out.palette = ChoosePalette(colours, colours.anyTransparent() ? kMaxEntries - 1 : kMaxEntries);
    if (colours.anyTransparent()) {
        out.transparentIndex = static_cast<int>(out.palette.size());
        out.palette.push_back(0);
    }
    out.indices.resize(image.argb.size());
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint32_t p = image.argb[i];
        if (!haveLast || p != last) {
            lastIndex = Transparent(p) ? static_cast<std::uint8_t>(out.transparentIndex) : colours.of(p).entry;
            last = p;
            haveLast = true;
        }
        out.indices[i] = lastIndex;
    }
    return out;
}

}  // namespace lumvex
