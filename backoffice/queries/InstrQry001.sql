-- "指令查询": every version of the instructions on units the caller holds right "1" on, with
-- the figures of its securities summed, newest first, narrowed by the window's condition
-- (CondList). Unexpired instructions only; their earlier days are HisInstrQry001's.
select * from (
{@_InstrQryHead}
  from tinstruction t
  join ({@_InstrQryLines}
          from tinstructionstock k join tstockinfo m on m.vc_inter_code = k.vc_inter_code
          join tfundinfo h on h.l_fund_id = k.l_fund_id
          join tentrustdirection n on n.c_entrust_direction = k.c_entrust_direction
          left join tmarketinfo u on u.c_market_no = m.c_market_no
          left join tbondproperty p on p.vc_inter_code = k.vc_inter_code
          left join tissuer a on a.l_issuer_id = m.l_company_id
         where m.c_market_no in ('1','2','H','5','6') and k.c_amount_balance_flag in ('0','1','2')
           and k.l_end_date >= h.l_business_date
           and exists (select 1 from tcombi c, topfundright top
                        where c.l_combi_id = k.l_basecombi_id and top.l_asset_id = c.l_asset_id and top.c_layer = '2'
                          and top.l_operator_no = :caller_operator_no and instr(top.vc_rights, '1') > 0)
         group by k.l_daily_instruction_no, k.l_index_daily_modify, k.l_date) t2
    on t2.l_daily_instruction_no = t.l_daily_instruction_no and t2.l_index_daily_modify = t.l_index_daily_modify
  left join (select l_fund_id, sum(en_fund_value) en_fund_asset from tfundasset group by l_fund_id) v
    on v.l_fund_id = t2.l_fund_id
 where t.c_instruction_status in ('1','7','3','5','6','2'))
 where {CondList:filter| 1=1 }
 order by l_daily_instruction_no desc, l_index_daily_modify desc
