{"name": "UI/RenderTargetImage", "properties": ["_MainTex"]}
