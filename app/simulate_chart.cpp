/*
 * Draws the per-level results on an in-memory cairo image and writes it out as a PNG. Canvas size
 * and the pixel step per level come first, from the number of results; the plot is then placed
 * through them and through yOf. Later drawing covers earlier: grid, bars, wave line and dots,
 * axes, then texts and legend. Colour, line width and font size stay set until changed, so moving
 * a block can alter others.
 */
#include "simulate_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

struct Colour {
    double r, g, b;
};
constexpr Colour kInk{0.15, 0.15, 0.18};
constexpr Colour kGrid{0.85, 0.86, 0.88};
constexpr Colour kWinBar{0.22, 0.47, 0.78};
constexpr Colour kWaveLine{0.93, 0.50, 0.13};

void SetColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Text with its anchor: ax 0 left, 0.5 centre, 1 right; ay likewise from the top to the baseline.
void Label(cairo_t* cr, const std::string& text, double x, double y, double ax, double ay) {
    // The extents follow the font size set at the time of the call. Taking off the bearings puts
    // the inked box, not the pen origin, at the anchor.
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - ax * e.width - e.x_bearing, y - ay * e.height - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

bool WriteResultChart(const std::filesystem::path& file, const std::vector<LevelResult>& results,
                      const std::string& title, std::string& error) {
    // An empty list counts as one level, so the divisions by count below never meet zero.
    const int count = std::max<int>(1, static_cast<int>(results.size()));
    constexpr double kLeft = 80, kRight = 30, kTop = 70, kBottom = 70;
    // Ten levels get 60 pixels each on a canvas of 710, a hundred get 14 each on 1510. Five would
    // need only 410, so the canvas stays at 640 and step widens to 106.
    const double slot = std::clamp(900.0 / count, 14.0, 60.0);
    const int width = static_cast<int>(kLeft + kRight + slot * count) < 640
                          ? 640
                          : static_cast<int>(kLeft + kRight + slot * count);
    const int height = 480;
    const double plotW = width - kLeft - kRight;
    const double plotH = height - kTop - kBottom;
    const double step = plotW / count;
    // Cairo's y grows downwards, so a share of 0.25 lands at 70 + 340 * 0.75 = 325.
    auto yOf = [&](double share) { return kTop + plotH * (1.0 - std::clamp(share, 0.0, 1.0)); };

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new image surface starts out black, so the background has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Grid and the share axis, every 20 %.
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    for (int p = 0; p <= 100; p += 20) {
        const double y = yOf(p / 100.0);
        SetColour(cr, kGrid);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kLeft + plotW, y);
        cairo_stroke(cr);
        SetColour(cr, kInk);
        Label(cr, std::to_string(p) + " %", kLeft - 8, y, 1.0, 0.5);
    }

    // Win rate as bars.
    SetColour(cr, kWinBar);
    const double barWidth = std::min(step * 0.64, 48.0);
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        const LevelResult& r = results[static_cast<std::size_t>(i)];
        const double x = kLeft + step * (i + 0.5) - barWidth / 2;
        const double y = yOf(r.WinRate());
        cairo_rectangle(cr, x, y, barWidth, kTop + plotH - y);
    }
    // The bars gather in one path and are filled together; a level without runs adds a rectangle
    // of no height.
    cairo_fill(cr);

    // Mean wave reached, as a share of the level's waves, as a line with a dot per level.
    SetColour(cr, kWaveLine);
    cairo_set_line_width(cr, 2.5);
    // Round joins, or a sharp peak at 100 % would poke a mitre above the axis.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        const LevelResult& r = results[static_cast<std::size_t>(i)];
        const double x = kLeft + step * (i + 0.5);
        const double y = yOf(r.Mean(r.reachedFraction));
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        const LevelResult& r = results[static_cast<std::size_t>(i)];
        // An arc is joined by a line to any current point. The stroke above and the fill after
        // each dot clear the path, which keeps the dots separate.
        cairo_arc(cr, kLeft + step * (i + 0.5), yOf(r.Mean(r.reachedFraction)), 4, 0, 6.2832);
        cairo_fill(cr);
    }

    // Axes and the level numbers; with many levels every fifth is labelled.
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, kLeft, kTop);
    cairo_line_to(cr, kLeft, kTop + plotH);
    cairo_line_to(cr, kLeft + plotW, kTop + plotH);
    cairo_stroke(cr);
    const int every = count > 40 ? 5 : 1;
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        const int level = results[static_cast<std::size_t>(i)].level;
        // The first level is labelled whatever its number: levels 3 to 60 show 3, 5, 10 and so on.
        if (level % every != 0 && i != 0) continue;
        Label(cr, std::to_string(level), kLeft + step * (i + 0.5), kTop + plotH + 8, 0.5, 0.0);
    }
    cairo_set_font_size(cr, 14);
    Label(cr, "level", kLeft + plotW / 2, height - 22, 0.5, 0.5);
    // The quarter turn makes the text read upwards, centred on the plot's height; without the
    // restore the title and legend would be turned too.
    cairo_save(cr);
    cairo_translate(cr, 22, kTop + plotH / 2);
    cairo_rotate(cr, -1.5708);
    Label(cr, "share of runs / of the level's waves", 0, 0, 0.5, 0.5);
    cairo_restore(cr);

    cairo_set_font_size(cr, 17);
    Label(cr, title, kLeft, 24, 0.0, 0.5);

    // Legend, above the plot on the right.
    cairo_set_font_size(cr, 13);
    const std::string waveText = "mean wave reached (share of the level's waves)";
    const std::string winText = "win rate";
    cairo_text_extents_t e1, e2;
    cairo_text_extents(cr, winText.c_str(), &e1);
    cairo_text_extents(cr, waveText.c_str(), &e2);
    // Measured at the legend's own font size. Of the 90 pixels, 72 are the swatches and gaps used
    // below (20 + 24 + 28), which leaves 18 spare at the right.
    double x = width - kRight - (e1.width + e2.width + 90);
    const double y = 50;
    SetColour(cr, kWinBar);
    cairo_rectangle(cr, x, y - 6, 14, 12);
    cairo_fill(cr);
    SetColour(cr, kInk);
    Label(cr, winText, x + 20, y, 0.0, 0.5);
    x += 20 + e1.width + 24;
    SetColour(cr, kWaveLine);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 22, y);
    cairo_stroke(cr);
    cairo_arc(cr, x + 11, y, 4, 0, 6.2832);
    cairo_fill(cr);
    SetColour(cr, kInk);
    Label(cr, waveText, x + 28, y, 0.0, 0.5);

    cairo_destroy(cr);
    // A surface that could not be created carries its error through the drawing calls and returns
    // it here, so this one check covers creation and writing alike.
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace app
