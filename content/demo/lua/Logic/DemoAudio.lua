-- The demo's sound: background music through the audio hub and UI click sounds.
DemoAudio = DemoAudio or {}

local Hub = BrixFramework.AudioHub
local Factory = BrixFramework.AudioFactory
local AudioType = BrixFramework.AudioType

DemoAudio.CLICK = "Audios/SFX/UI/Click.wav"

local function logClip(path, audioType)
    local clip = Factory.CreateAudioClipSync(path, audioType)
    if clip then
        print(string.format("Saltmarch demo: clip %s %.2f s, %d channel(s), %d Hz", path, clip.length,
            clip.channels, clip.frequency))
    end
end

-- Starts `music`; when other music already plays, switches to it with a fade.
function DemoAudio.Start(music)
    if not DemoAudio.ready then
        Factory.Init()
        Hub.Init("Audios/AudioSourceRoot.prefab")
        Hub.SetAudioMixerGroup(AudioType.UISfx, "Audios/Main.mixer", "SFX/UI")
        Hub.LoadAudioSync = true
        local ui = Engine.GameObject.Find("UISFXSource"):GetComponent("AudioSource")
        print("Saltmarch demo: UI sounds play into " .. ui.outputAudioMixerGroup.path)
        DemoAudio.ready = true
    end
    logClip(music, AudioType.Music)
    logClip(DemoAudio.CLICK, AudioType.UISfx)
    if Hub.HasMusic() then
        Hub.SwitchMusic(music, 1.0, 0.0, 1.0, 0.8, 1)
    else
        Hub.PlayMusicByPath(music, 0.8)
    end
end

function DemoAudio.Click()
    Hub.PlayUISfxByPath(DemoAudio.CLICK, 1, 1.0)
end
