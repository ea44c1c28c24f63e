{"name": "UI/BatchImageText", "properties": ["_MainTex", "_Color", "_ImageTex", "_TextTex", "_StencilComp", "_Stencil", "_StencilOp", "_StencilWriteMask", "_StencilReadMask", "_ColorMask"]}
