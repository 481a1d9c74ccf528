#include "toolkit/Captions.h"

#include <algorithm>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/io/StringTable.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace {

constexpr size_t kCharsPerLine = 30;
constexpr size_t kLinesPerPage = 3;
constexpr float kFontSize = 40;
constexpr float kBandHeight = 170;
// A line whose length the sound device cannot tell (or a missing, silent
// file) is read at this pace, and never shorter than the minimum.
constexpr float kSecondsPerWord = 0.4f;
constexpr float kMinimumSeconds = 1.5f;

stage::AudioEngine& audio() {
    return stage::AudioEngine::instance();
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

Captions& Captions::instance() {
    static Captions captions;
    return captions;
}

// --- the table --------------------------------------------------------------------

void Captions::loadTable() {
    std::string why;
    if (!stage::readStringTable("captions.json", m_table, why))
        stage::log("captions", "captions.json: " + why + "; no captions");
    for (auto it = m_table.begin(); it != m_table.end();)
        it = it->second.empty() ? m_table.erase(it) : std::next(it);
}

std::string Captions::textFor(const std::string& file) const {
    auto it = m_table.find(file);
    return it == m_table.end() ? std::string{} : it->second;
}

std::vector<std::string> Captions::pagesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& word : wordsOf(text)) {
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= kCharsPerLine) {
            lines.back() += " " + word;
        } else {
            lines.push_back(word);
        }
    }
    std::vector<std::string> pages;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesPerPage == 0) {
            pages.push_back(lines[i]);
        } else {
            pages.back() += "\n" + lines[i];
        }
    }
    return pages;
}

// --- the band ---------------------------------------------------------------------

void Captions::install() {
    loadTable();
    stage::Director* director = stage::Director::getInstance();
    if (!m_band || director->getNotificationNode() != m_band) {
        // The band is kept (retained) here too, so that a director reset
        // that drops it never leaves this object pointing at freed memory.
        if (m_band) m_band->release();
        m_band = stage::Node::create();
        m_band->retain();
        const float width = director->getWinSize().width;
        m_backing = stage::LayerColor::create(stage::Color4B{0, 0, 0, 215}, width, kBandHeight);
        m_band->addChild(m_backing, 0);
        m_label = stage::Label::createWithTTF("", "Marker Felt.ttf", kFontSize);
        m_label->setTextColor(stage::Color4B{255, 255, 255, 255});
        m_label->enableOutline(stage::Color4B{0, 0, 0, 255}, 2);
        m_label->setPosition(width / 2, kBandHeight / 2);
        m_band->addChild(m_label, 1);
        m_band->setVisible(false);
        // The node is not in a scene, so no touch listener ever sees it.
        director->setNotificationNode(m_band);
        m_band->schedule([this](float dt) { follow(dt); }, "follow");
    }
    m_effect = 0;
    audio().setEffectObserver([this](unsigned id, const std::string& file) { lineStarted(id, file); });
}

bool Captions::isShowing() const {
    return m_band && stage::Director::getInstance()->getNotificationNode() == m_band;
}

void Captions::setEnabled(bool on) {
    m_enabled = on;
    if (!on) hide();
}

std::string Captions::shownText() const {
    return m_band && m_band->isVisible() && m_label ? m_label->getString() : std::string{};
}

// --- following the line -----------------------------------------------------------

void Captions::lineStarted(unsigned id, const std::string& file) {
    if (!m_enabled || !isShowing()) return;
    const std::string text = textFor(file);
    if (text.empty()) return;  // a tool sound, or a line without a caption: the band keeps what it shows
    m_effect = id;
    m_effectWasLive = audio().isEffectPlaying(id);
    m_pages = pagesOf(text);
    const float told = audio().effectSeconds(id);
    const float read = std::max(kMinimumSeconds, kSecondsPerWord * float(wordsOf(text).size()));
    m_seconds = told > 0 ? told : read;
    // Each page's share of the line is its share of the characters.
    size_t total = 0;
    for (const std::string& p : m_pages) total += p.size();
    m_pageStarts.clear();
    size_t before = 0;
    for (const std::string& p : m_pages) {
        m_pageStarts.push_back(m_seconds * float(before) / float(std::max<size_t>(1, total)));
        before += p.size();
    }
    m_elapsed = 0;
    showPage(0);
}

void Captions::follow(float dt) {
    if (!m_effect) return;
    const bool live = audio().isEffectPlaying(m_effect);
    if ((m_effectWasLive && !live) || !m_enabled) {
        hide();
        return;
    }
    // The exit popup pauses the sounds: the caption waits with its line.
    if (live && audio().isEffectPaused(m_effect)) return;
    m_elapsed += dt;
    if (m_elapsed >= m_seconds) {
        hide();
        return;
    }
    size_t page = m_page;
    while (page + 1 < m_pageStarts.size() && m_elapsed >= m_pageStarts[page + 1]) ++page;
    if (page != m_page) showPage(page);
}

void Captions::showPage(size_t page) {
    m_page = page;
    if (page >= m_pages.size()) return;
    m_label->setString(m_pages[page]);
    m_band->setVisible(true);
    std::string logged = m_pages[page];
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    stage::EventLog::instance().append("caption", logged);
}

void Captions::hide() {
    m_effect = 0;
    if (m_band) m_band->setVisible(false);
}
