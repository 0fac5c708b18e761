/*
 * Defines the single settings object that the panel and streaming thread share.
 */
#include "audio/effect_settings.h"

TEffectSettings EffectSettings;
