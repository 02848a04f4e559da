/*
 * Turns a hand's code into what is shown for it, a text or a picture name.
 */
#include "Classes/phom_maubinh/GMChiData.h"

#include "Classes/core/GMCommon.h"

// A flush, type 7, looks up "MauBinh_Chi7".
std::string GMChiData::getDesc() const
{
    return GMCommon::getInstance()->getStringforKey("MauBinh_Chi" + std::to_string(type));
}

std::string GMSpecialChiData::getDesc() const
{
    // Code 0 also reaches the default, so callers must rule it out first.
    switch (type) {
    case BA_SANH: return "binh_tamsanh.png";
    case BA_THUNG: return "binh_tamthung.png";
    case LUC_PHE_BON: return "binh_lucphebon.png";
    case NAM_DOI_MOT_XAM: return "binh_namdoimotxam.png";
    case MUOI_HAI_LA: return "binh_12la.png";
    case MUOI_BA_LA: return "binh_13la.png";
    case SANH_RONG: return "binh_sanhrong.png";
    case SANH_RONG_DONG_HOA: return "binh_sanhrongcuon.png";
    default: return "binh_binhlung.png";
    }
}
