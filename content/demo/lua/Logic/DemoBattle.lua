-- A battle grid: a fighter turns towards its cell the short way and a spark stands on the cell.
DemoBattle = DemoBattle or {}

local EntityFactory = Quern.Entity.EntityFactory
local BattleAux = BrixFramework.BattleAux
local Vector3 = Engine.Vector3

local kFighterId = 50
local kSpark = "Effects/DemoSpark.prefab"

local function where(p)
    return string.format("%.2f, %.2f, %.2f", p.x, p.y, p.z)
end

function DemoBattle.Start()
    BattleAux.GenBattleGrid(6, 10, 5.2, 0.28, -7.1, 2, 0)
    local cell = BattleAux.Grid2Pos(2, 3)
    print("Saltmarch demo: battle grid cell (2, 3) at " .. where(cell))
    local fighter = EntityFactory.CreateEntity(kFighterId, "Fighter", "fighters")
    local aux = fighter:AddCharacterAux()
    aux:Init()
    fighter.transform.eulerAngles = Vector3.New(0, 350, 0)
    aux:TurnToPos(cell.x, cell.z, 0.2)
    local frames = 0
    local function step()
        frames = frames + 1
        if frames == 20 then
            UpdateBeat:Remove(step)
            print(string.format("Saltmarch demo: fighter turned to %.0f", fighter.transform.eulerAngles.y))
        end
    end
    UpdateBeat:Add(step)
    BrixFramework.EffectFactory.CreateEffectAsync(kSpark, function(spark)
        spark:SetNormalEffect(nil, "", Vector3.New(2, 3, 0), Vector3.New(0, 0, 0), 3)
        spark:TurnOn()
        print("Saltmarch demo: spark on cell (2, 3) at " .. where(spark.transform.position))
    end)
end
