#pragma once
// Name-keyed cache over the packaged resources: every picture, clip, view and template is read once.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/TextureCache.h"
#include "game/frame/GameConfig.h"
#include "game/frame/SingleBase.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace umbra {
/// Loads a non-template resource (a picture, a clip) of type T from a resource path; the services that
/// own those types specialise it.
template <class T> struct AssetLoader;

template <> struct AssetLoader<AudioClip> {
    static std::shared_ptr<void> Load(const std::string& resourcePath) {
        return AudioClip::Load(resourcePath);
    }
};

template <> struct AssetLoader<Sprite> {
    static std::shared_ptr<void> Load(const std::string& resourcePath) {
        return TextureCache::Current().LoadSprite(resourcePath);
    }
};
} // namespace umbra

class ResourcesManager : public SingleBase<ResourcesManager> {
public:
    /// A cache entry: a template, an asset, or nothing for a name that was not found.
    struct LoadedResource {
        umbra::Ref<umbra::GameObject> templateRoot;
        std::shared_ptr<void> asset;
        std::type_index assetType = typeid(void);
    };

    static inline std::map<std::string, LoadedResource> dicResources;

    /// Cached load of path + name as a T (a component of a template, or an asset); nullptr when absent
    /// or when the name is cached as another kind of resource.
    template <class T> static T* Load(const std::string& name, const std::string& path) {
        auto it = dicResources.find(name);
        if (it == dicResources.end()) it = dicResources.emplace(name, Fetch<T>(path + name)).first;
        return As<T>(it->second);
    }

    /// The view or list-item template named like its class's registered name; nullptr for a class
    /// never registered (logged), which no template could hold.
    template <class T> static T* GetView(bool isView) {
        const std::string& name = umbra::RegisteredName<T>();
        if (name.empty()) return nullptr;
        return Load<T>(name, isView ? GameConfig::UIViewPath : GameConfig::UIItemPath);
    }

    /// The whole picture of that name from the interface pictures (isUI) or the other pictures, shared
    /// as images hold it; nullptr when there is none or the name is cached as another kind of resource.
    static std::shared_ptr<umbra::Sprite> GetSprite(const std::string& name, bool isUI) {
        if (!Load<umbra::Sprite>(name, isUI ? GameConfig::UIImagePath : GameConfig::ImagePath))
            return nullptr;
        return std::static_pointer_cast<umbra::Sprite>(dicResources.at(name).asset);
    }

    /// The sound clip of that name in the sound folder; nullptr when there is none.
    static umbra::AudioClip* GetAudioClip(const std::string& name) {
        return Load<umbra::AudioClip>(name, GameConfig::SoundPath);
    }

private:
    template <class T> static LoadedResource Fetch(const std::string& resourcePath) {
        LoadedResource entry;
        if constexpr (std::is_base_of_v<umbra::Component, T> || std::is_same_v<T, umbra::GameObject>) {
            entry.templateRoot = umbra::Resources::LoadTemplate(resourcePath);
        } else {
            entry.asset = umbra::AssetLoader<T>::Load(resourcePath);
            if (entry.asset) entry.assetType = typeid(T);
        }
        return entry;
    }

    template <class T> static T* As(const LoadedResource& entry) {
        if constexpr (std::is_same_v<T, umbra::GameObject>) {
            return entry.templateRoot.Get();
        } else if constexpr (std::is_base_of_v<umbra::Component, T>) {
            umbra::GameObject* root = entry.templateRoot.Get();
            return root ? root->GetComponent<T>() : nullptr;
        } else {
            return entry.assetType == typeid(T) ? static_cast<T*>(entry.asset.get()) : nullptr;
        }
    }
};
