#pragma once
// The interface of a typical frame, shared by the benchmarks that draw it: a root canvas with a scaler
// and three view canvases stacked by order, 60 images (plain, sliced and filled; half of them in a
// scroll view clipped by a mask) and 30 labels in Latin and Chinese. Fonts come from the asset folder,
// so Resources' root must be set first.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace umbra::bench {

constexpr int ImagesPerView = 20;
constexpr int TextsPerView = 10;

// A rounded-looking panel picture with a frame, to be drawn sliced.
inline std::shared_ptr<Sprite> Panel() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[y * 32 + x] = (x < 6 || x > 25 || y < 6 || y > 25) ? 0xFF204080u : 0xC0F0E0D0u;
    auto sprite = Sprite::WholeTexture(std::shared_ptr<Texture>(Texture::FromSurface(surface, "panel")), "");
    sprite->border = {8, 8, 8, 8};
    return sprite;
}

inline RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    GameObject* object = GameObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(parent, false);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

/// Builds the interface in the current engine; returns its labels, in order of creation.
inline std::vector<Text*> BuildTypicalInterface() {
    std::vector<Text*> texts;
    GameObject* root = GameObject::Create("UIRoot");
    auto* rootRect = root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    auto panel = Panel();
    const char* words[] = {"Gold", "金币", "Level 12", "任务", "Start", "皮肤", "Mission complete", "Revive"};
    for (int view = 0; view < 3; ++view) {
        RectTransform* canvas =
            Element("View" + std::to_string(view), rootRect, {0.5f, 0.5f}, {0, 0}, {720, 1280});
        auto* viewCanvas = canvas->GetGameObject()->AddComponent<Canvas>();
        viewCanvas->overrideSorting = true;
        viewCanvas->sortingOrder = view * 10;
        RectTransform* viewport = Element("Viewport", canvas, {0.5f, 0.5f}, {0, -100}, {600, 500});
        viewport->GetGameObject()->AddComponent<RectMask2D>();
        RectTransform* content = Element("Content", viewport, {0.5f, 0.5f}, {0, 0}, {600, 1100});
        auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
        scroll->viewport = viewport;
        scroll->content = content;
        scroll->horizontal = false;
        for (int i = 0; i < ImagesPerView; ++i) {
            Transform* parent = i % 2 ? static_cast<Transform*>(content) : canvas;
            RectTransform* rect =
                Element("pic" + std::to_string(i), parent, {0.5f, 0.5f},
                        {-250.0f + 26.0f * static_cast<float>(i), -500.0f + 50.0f * static_cast<float>(i)},
                        {200, 90});
            auto* image = rect->GetGameObject()->AddComponent<Image>();
            image->sprite = i % 3 == 2 ? nullptr : panel;
            image->type = i % 3 == 0 ? Image::Type::Sliced : Image::Type::Filled;
            image->fillAmount = 0.7f;
            image->color = {1, 1, 1, 0.9f};
        }
        for (int i = 0; i < TextsPerView; ++i) {
            RectTransform* rect = Element("lbl" + std::to_string(i), canvas, {0.5f, 0.5f},
                                          {0, 520.0f - 100.0f * static_cast<float>(i)}, {500, 60});
            auto* text = rect->GetGameObject()->AddComponent<Text>();
            int word = (i + view) % 8; // odd words are Chinese
            text->text = std::string(words[word]) + " " + std::to_string(i * 37 + view);
            text->font = word % 2 ? "Font/wqy-microhei" : "Font/DejaVuSans";
            text->fontSize = 36;
            text->alignment = TextAnchor::MiddleCenter;
            texts.push_back(text);
        }
    }
    return texts;
}

/// A gold counter alone on a root canvas of its own, as the main screen shows one.
inline Text* Counter() {
    GameObject* root = GameObject::Create("CounterRoot");
    auto* rootRect = root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    RectTransform* rect = Element("lblGoldValue", rootRect, {1, 1}, {-144, -48}, {240, 48});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->text = "1000";
    text->fontSize = 36;
    text->alignment = TextAnchor::MiddleRight;
    return text;
}

} // namespace umbra::bench
