-- The stock-pool desk's tree: account nodes of kind 1 (the company, each fund), one node of
-- kind 2 over the dimension layers of kind 3 (both only with the layer switch on, the
-- client's isAccountMode), and the pools of kind 4 under their account node or parent pool.
-- A layer shows when it holds accounts of the operator's groups (sGroupIdSQL), and so do the
-- pools of a layer; pools of no layer always show.
-- vc_show and VC_PARENT are the tree's identifiers: 1 the company, 10000000 + fund,
-- 2 the layer node, 20000000 + layer, 30000000 + pool.
select * from (
select -1 l_serial_id, -1 l_parent_id, 0 l_root_id, -1 l_fund_id, 0 l_dimlayer_id, -1 l_company_id, '' c_trade_type,
       '全公司' VC_TRADE_NAME, '' vc_trade_no, '' vc_remarks, '' C_STOCKPOOL_TYPE, '' C_COMPANY_RALATION, 0 l_max_amount,
       '1' c_inner_type, '0' c_allowed_modify, 1 vc_show, 0 VC_PARENT, 0 l_order
  from dual
union all
select -1, -1, 0, f.l_fund_id, 0, -1, '', f.vc_fund_name, '', '', '', '', 0, '1', '0', 10000000 + f.l_fund_id, 0, 1
  from tfundinfo f where f.l_company_no = {L_COMPANY_NO:int} and f.c_fund_status not in ('4', '5')
union all
select -1, -1, 0, -999, 0, -1, '', '维度层', '', '', '', '', 0, '2', '0', 2, 0, 2 from dual where 1=1 {isAccountMode:filter|}
union all
select -1, -1, 0, -999, l.l_dimlayer_id, -1, '', l.vc_dimlayer_name, '', '', '', '', 0, '3', '1', 20000000 + l.l_dimlayer_id,
       2, 3
  from tdimensionlayer l where l.l_company_no = {l_company_no:int} {isAccountMode:filter|}
   and (select count(*) from tdimlayeraccount b where b.l_dimlayer_id = l.l_dimlayer_id {sGroupIdSQL:filter|}) > 0
union all
select A.l_serial_id, A.l_parent_id, A.l_root_id, A.l_fund_id, A.l_dimlayer_id, A.l_company_id, A.c_trade_type,
       A.vc_trade_name, A.vc_trade_no, A.vc_remarks, A.c_stockpool_type, A.c_company_ralation, A.l_max_amount, '4', '0',
       30000000 + A.l_serial_id,
       case when A.l_parent_id <> -1 then 30000000 + A.l_parent_id when A.l_fund_id = -1 then 1
            when A.l_fund_id = -999 then 20000000 + A.l_dimlayer_id else 10000000 + A.l_fund_id end, 4
  from ttradetypes A where A.c_trade_type = '5' and A.l_company_no = {L_COMPANY_NO:int}
   and (A.l_dimlayer_id = 0
        or (1=1 {isAccountMode:filter|}
            and (select count(*) from tdimlayeraccount b where b.l_dimlayer_id = A.l_dimlayer_id {sGroupIdSQL:filter|}) > 0))
) order by l_order, l_fund_id, l_serial_id
