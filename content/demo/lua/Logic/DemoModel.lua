-- The player's model through its component: idle, then a walk whose foot steps sound through the audio
-- hub and raise dust at each foot, then two quality levels with the shader level and shadow mode each
-- gives; the fast level projects the local player's blob shadow, which stays on.
DemoModel = DemoModel or {}

local kStepSound = "Audios/SFX/Step.wav"

function DemoModel.Start(model)
    local aux = model:GetComponent("ModelAux")
    if aux == nil then
        return
    end
    local steps = {}
    steps[1] = kStepSound
    aux:SetFootStepList(steps)
    aux:PlayAnimator("Idle")
    print("Saltmarch demo: model plays Idle")
    local frames = 0
    local function step()
        frames = frames + 1
        if frames == 5 then
            aux:PlayAnimatorByDuration("Walk", 0.1)
            print("Saltmarch demo: model walks, foot steps on " .. kStepSound .. " with dust at each foot")
        elseif frames == 30 then
            UpdateBeat:Remove(step)
            for _, level in ipairs({1, 3}) do
                Engine.GameSettingHelper.SetGameQuality(level)
                print(string.format("Saltmarch demo: quality %d gives shader LOD %d and shadow mode %d", level,
                    Engine.QualitySettings.globalMaximumLOD, aux.shadowMode))
                if level == 1 then
                    aux:SetFakeShadowScale(0)
                    local blob = model.transform:Find("fakeShadow")
                    print("Saltmarch demo: blob shadow " .. (blob and "projected under the player" or "missing"))
                end
            end
        end
    end
    UpdateBeat:Add(step)
end
