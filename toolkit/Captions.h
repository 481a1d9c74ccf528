#pragma once
#include <map>
#include <string>
#include <vector>

namespace stage {
class Label;
class LayerColor;
class Node;
}  // namespace stage

// Captions: every spoken line can also be read. The table "captions.json"
// (sound file name → text) is found along the asset search paths like any
// art, so real art brings its own, in any language. While captions are on,
// a line that starts — whoever plays it — shows its text in a band at the
// bottom of the window, over every scene and popup; a long text pages along
// with the sound's length; the band goes when the line ends or is stopped,
// and the next line replaces it. The band never takes a touch.
//
// Each page shown is written to the event log as ("caption", text).
class Captions {
public:
    static Captions& instance();

    // Reads the table, follows the sound engine and puts the band over every
    // scene (again after a director reset). Missing or malformed table: no captions.
    void install();
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The caption of a sound file, or empty.
    std::string textFor(const std::string& file) const;
    // A text cut into pages of at most three lines of about 30 characters.
    static std::vector<std::string> pagesOf(const std::string& text);

    // What the band shows now (empty when it is hidden).
    std::string shownText() const;
    stage::Node* band() const { return m_band; }

    // Store key of the player's switch.
    static constexpr const char* kStoreKey = "isCaptionsOn";

private:
    Captions() = default;
    void loadTable();
    // The band is the director's notification node (not dropped by a reset).
    bool isShowing() const;
    void lineStarted(unsigned id, const std::string& file);
    void follow(float dt);
    void showPage(size_t page);
    void hide();

    std::map<std::string, std::string> m_table;
    bool m_enabled = false;
    stage::Node* m_band = nullptr;  // owned by the director as its notification node
    stage::LayerColor* m_backing = nullptr;
    stage::Label* m_label = nullptr;

    // The line being captioned.
    unsigned m_effect = 0;
    bool m_effectWasLive = false;  // it plays on the device (not a missing, silent file)
    std::vector<std::string> m_pages;
    std::vector<float> m_pageStarts;  // seconds into the line
    float m_seconds = 0;              // the line's length
    float m_elapsed = 0;
    size_t m_page = 0;
};
