-- "指令查询" of earlier days, asked through the history gate: the versions of InstrQry001 on
-- those days. The twins of the instruction, security, bond and fund-asset tables hold a row
-- per day, so each is named and joined on the instruction's own day, or a security held on two
-- days would count twice.
select * from (
{@_InstrQryHead}
  from thisinstruction t
  join ({@_InstrQryLines}
          from thisinstructionstock k join thisstockinfo m on m.vc_inter_code = k.vc_inter_code and m.l_date = k.l_date
          join tfundinfo h on h.l_fund_id = k.l_fund_id
          join tentrustdirection n on n.c_entrust_direction = k.c_entrust_direction
          left join tmarketinfo u on u.c_market_no = m.c_market_no
          left join thisbondproperty p on p.vc_inter_code = k.vc_inter_code and p.l_date = k.l_date
          left join tissuer a on a.l_issuer_id = m.l_company_id
         where m.c_market_no in ('1','2','H','5','6') and k.c_amount_balance_flag in ('0','1','2')
           and exists (select 1 from tcombi c, topfundright top
                        where c.l_combi_id = k.l_basecombi_id and top.l_asset_id = c.l_asset_id and top.c_layer = '2'
                          and top.l_operator_no = :caller_operator_no and instr(top.vc_rights, '1') > 0)
         group by k.l_daily_instruction_no, k.l_index_daily_modify, k.l_date) t2
    on t2.l_daily_instruction_no = t.l_daily_instruction_no and t2.l_index_daily_modify = t.l_index_daily_modify
   and t2.l_date = t.l_date
  left join (select l_fund_id, l_date, sum(en_fund_value) en_fund_asset from thisfundasset group by l_fund_id, l_date) v
    on v.l_fund_id = t2.l_fund_id and v.l_date = t2.l_date
 where t.c_instruction_status in ('1','7','3','5','6','2'))
 where {CondList:filter| 1=1 }
 order by l_daily_instruction_no desc, l_index_daily_modify desc
