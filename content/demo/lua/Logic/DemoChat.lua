-- A chat window: chat lines fly over it as emoji rich text with links, a guide points at its Send button,
-- and a click on the chat line's link reaches the script.
DemoChat = DemoChat or {}

local EMOJI_TEXT, BULLET_SCREEN, BUTTON, TEXT = 17, 30, 2, 1
local FONT = "ui/fonts/DejaVuSans.ttf"

-- The package's UI font, when it carries one.
local function Font()
    local loader = Quern.LoaderFactory.LoadFile(FONT, Quern.LoaderMode.Sync, nil)
    return loader and loader.ResultObject
end

function DemoChat.Open()
    DemoChat.id = Quern.UI.UIModule.CreateUIWindow("Demo/ChatWindow", DemoChat, true, 20)
end

function DemoChat:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoChat:OnInitEnd()
    local c = self.controller
    local font = Font()
    if font then
        c:GetControl(EMOJI_TEXT, "Templates/BulletItem").font = font
        c:GetControl(EMOJI_TEXT, "ChatLine").font = font
        c:GetControl(TEXT, "BtnSend/Label").font = font
    end
    self.font = font
    local bullets = c:GetControl(BULLET_SCREEN, "Bullets")
    bullets:AddBullet("[smile] Welcome to Saltmarch!", 1)
    bullets:AddBullet("Who wants a [-1#item:7#sword]? [ok]", 2)
    bullets:AddBullet("[gift] Daily gift is ready", 1)
    self.line = c:GetControl(EMOJI_TEXT, "ChatLine")
    self.line.text = "[-1#shop:3#Open the shop] [gift] to spend your gold"
    c:AddTextOnClick(self.line, DemoChat.OnLink)
    c:AddButtonOnClick(c:GetControl(BUTTON, "BtnSend"), DemoChat.OnSend, 0)
    print("Saltmarch demo: chat window open")
    DemoChat.guide = Quern.UI.UIModule.CreateUIWindow("Demo/Guide", DemoChat.Guide, true, 100)
    DemoChat.frames = 0
    UpdateBeat:Add(DemoChat.Tick)
end

function DemoChat:OnLink(text, content, info)
    print("Saltmarch demo: chat link clicked: " .. content .. " (" .. info .. ")")
end

function DemoChat:OnSend(button)
    print("Saltmarch demo: send pressed")
end

-- A few frames after opening, the demo clicks its own link and the Send button, as a player would.
function DemoChat.Tick()
    DemoChat.frames = DemoChat.frames + 1
    if DemoChat.frames ~= 5 then
        return
    end
    UpdateBeat:Remove(DemoChat.Tick)
    -- A point just inside the link at the start of the line, on the screen.
    local camera = DemoChat.line.canvas.worldCamera
    local world = DemoChat.line.transform:TransformPoint(Engine.Vector3.New(8, -8, 0))
    local screen = camera and camera:WorldToScreenPoint(world) or world
    local click = Engine.EventSystems.PointerEventData.New(Engine.EventSystems.EventSystem.current)
    click.position = Engine.Vector2.New(screen.x, screen.y)
    DemoChat.line:OnPointerClick(click)
    -- Then the button the guide points at.
    DemoChat.controller:GetControl(BUTTON, "BtnSend").onClick:Invoke()
end

-- The guide window's table: it hooks the Send button and points at it.
DemoChat.Guide = {}

function DemoChat.Guide:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoChat.Guide:OnInitEnd()
    if DemoChat.font then
        self.controller:GetControl(TEXT, "Tip/TipText").font = DemoChat.font
    end
    local helper = self.controller.gameObject:GetComponent("RookieUIHelper")
    helper:BindLuaObj(self)
    local send = DemoChat.controller:GetControl(BUTTON, "BtnSend").gameObject:GetComponent("RectTransform")
    -- No overlay: the rest of the demo's screens stay clickable while the guide points.
    helper:HookWidget(send, true, false)
    helper:setPointerAlignment(false, 0.5, 1)
    helper:setTipAlignment(1, 0.5, 0, 0, 0)
    self.helper = helper
    print("Saltmarch demo: guide points at the Send button")
end

function DemoChat.Guide:onClickWidget()
    print("Saltmarch demo: guide saw the Send button pressed")
    self.helper:CancelHooking()
end

function DemoChat.Guide:onClickMask()
    print("Saltmarch demo: guide mask clicked")
end
