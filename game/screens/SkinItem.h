#pragma once
// One character of the skin screen's list: its picture, its bonuses, whether it is locked, selected or
// equipped, and the button that equips it.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/EventData.h"
#include "game/tables/ActorDataItem.h"
#include "game/ui/view/UIBase.h"

#include <memory>
#include <string>

class SkinItem : public UIBase {
public:
    /// Entry backgrounds by state, from the interface pictures.
    static constexpr const char* LockedBackground = "U_P_pifu05";
    static constexpr const char* EquippedBackground = "U_P_pifu03";
    static constexpr const char* OwnedBackground = "U_P_pifu07";

    umbra::Ref<umbra::Image> picBg;
    /// The button on the background: touching the entry selects it.
    umbra::Ref<umbra::Button> btnClick;
    umbra::Ref<umbra::Image> picIcon;
    umbra::Ref<umbra::Text> lblValue;
    umbra::Ref<umbra::Image> picLock;
    umbra::Ref<umbra::Image> picSelect;
    umbra::Ref<umbra::Button> btnEquip;

    void InitView() override;
    void OnActive() override;
    void OnDisActive() override;

    /// Shows this character.
    void OnRefreshItem(std::shared_ptr<::ActorDataItem> actorData);
    /// Redraws lock, background, picture and bonuses from the character's state; hides the equip button.
    void Refresh();

    const std::shared_ptr<::ActorDataItem>& ActorDataItem() const { return actorDataItem; }
    bool IsSelect() const { return isSelect; }
    /// Shows the selection mark, and the equip button when the character is owned and not equipped.
    void IsSelect(bool value);

    /// The bonuses as the entry shows them: each attribute's name, ": +", the whole per cent and "%".
    static std::string BonusText(const ::ActorDataItem& actor);

    void OnBtnClick();
    void OnBtnEquipClick();
    void OnSkinSelectChange(const EventData& v);
    void OnSkinEquip(const EventData& v);
    /// The bonus lines name the attributes in the new language.
    void RefreshLanguage() override;
    void OnSkinUnLock(const EventData& v);

private:
    std::string BackgroundName() const;

    std::shared_ptr<::ActorDataItem> actorDataItem;
    bool isSelect = false;
};
